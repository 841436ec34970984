// Writes sample.xlsx with libxlsxwriter: the same sheet as sample.xls.
// Run once by hand (target workbook_make_samples) with the folder to write to.
#include <xlsxwriter.h>

#include <string>

int main(int argc, char **argv)
{
    // With no argument the file lands in the current directory. A folder that is given must
    // already exist.
    const std::string dir = argc > 1 ? argv[1] : ".";
    lxw_workbook *book = workbook_new((dir + "/sample.xlsx").c_str());
    lxw_worksheet *sheet = workbook_add_worksheet(book, "员工");
    lxw_format *date = workbook_add_format(book);
    // A date cell stores only a serial number (45322 for 2024-01-31), so this format is what tells
    // a reader to show E2 as a date.
    format_set_num_format(date, "yyyy-mm-dd");
    lxw_format *dateTime = workbook_add_format(book);
    format_set_num_format(dateTime, "yyyy-mm-dd hh:mm:ss");

    const char *titles[] = {"编号", "姓名", "金额", "备注", "入职日期", "打卡时间"};
    for (lxw_col_t c = 0; c < 6; ++c)
        worksheet_write_string(sheet, 0, c, titles[c], nullptr);
    // Rows and columns count from 0 here, so (1, 0) is cell A2, which the tests read as cell(2,
    // 1).
    worksheet_write_number(sheet, 1, 0, 1001.0, nullptr);
    worksheet_write_string(sheet, 1, 1, "张三", nullptr);
    worksheet_write_number(sheet, 1, 2, 2.5, nullptr);
    // D2 stays empty
    lxw_datetime day = {2024, 1, 31, 0, 0, 0};
    worksheet_write_datetime(sheet, 1, 4, &day, date);
    lxw_datetime stamp = {2024, 1, 31, 8, 30, 15};
    worksheet_write_datetime(sheet, 1, 5, &stamp, dateTime);
    worksheet_write_number(sheet, 2, 0, 1002, nullptr);
    worksheet_write_string(sheet, 2, 1, "李四 Li", nullptr);
    worksheet_write_number(sheet, 2, 2, -0.125, nullptr);
    worksheet_write_string(sheet, 2, 3, "外聘", nullptr);
    // The file is written by this call, so a folder that cannot be written to shows up here, as
    // exit code 1.
    return workbook_close(book) == LXW_NO_ERROR ? 0 : 1;
}
