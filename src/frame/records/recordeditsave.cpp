// The save steps of the record edit window: the required and module
// checks, then the pending row stored the way the view asks for (one row,
// one row per picked employee, the changes onto the list's rows) or by the
// module's own save.
#include "recordeditform.h"

#include "recordactions.h"
#include "listdetail.h"
#include "recordlistform.h"

#include "frame/archiveemployees.h"
#include "frame/deptree.h"
#include "frame/dm.h"
#include "frame/rowidentity.h"
#include "frame/shell/shellcontext.h"
#include "platform/text/datetext.h"
#include "platform/ui/binders.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"
#include "platform/ui/waitwindow.h"

#include <QRegularExpression>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

void refuse(const QString &text)
{
    prompt().message(text, u"提示"_s, Prompt::Icon::Exclamation);
}

} // namespace

QString RecordEditForm::scope() const
{
    return m_ctx.dm.op.depRight;
}

void RecordEditForm::holdTypedDepartments(Db &db, const EditState &state) const
{
    for (const EditField &f : m_spec.fields) {
        if (f.kind != EditField::Kind::Department || !f.knownDepartment || f.readOnly || !isShown(f)
            || (f.hasTick() && !state.isTicked(f.field)))
            continue;
        // A stored row's department left as it was is not checked again.
        if (!f.unbound && m_rows.state() == RecordSet::State::Edit
            && m_rows.value(columnOf(f)) == m_rows.oldValue(columnOf(f)))
            continue;
        const QString path = state.text(f.field);
        if (!path.trimmed().isEmpty() && !holdDepartment(db, path))
            throw SaveRefused(unknownDepartmentMessage(f.field, path), f.field);
    }
}

bool RecordEditForm::checkAll()
{
    if (!checkRequired())
        return false;
    if (const auto &check = m_spec.check) {
        if (const auto refusal = check(editState())) {
            refuse(refusal->message);
            focusField(refusal->focus);
            return false;
        }
    }
    return checkValues() && checkPeriods();
}

bool RecordEditForm::checkValues()
{
    m_rows.updateRecord();
    QHash<QString, QString> names;
    for (const EditField &f : m_spec.fields) {
        if (!f.unbound && isShown(f))
            names.insert(f.field, shownName(f.field));
    }
    // A module's own save derives nothing of the window's.
    const std::function<void(RecordSet &)> derive = m_spec.save ? nullptr : m_spec.derive;
    try {
        m_rows.checkPendingRowAs(derive, names);
    } catch (const ValueRefused &e) {
        refuse(e.message());
        focusField(e.field());
        return false;
    } catch (const TextRefused &e) {
        refuse(e.message());
        focusField(e.field());
        return false;
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, saveFailure());
        return false;
    }
    return true;
}

bool RecordEditForm::checkPeriods()
{
    // The pending row as typed: a period that ends before it starts is
    // refused before any question, as the rows written from it would be.
    if (m_spec.periods.isEmpty())
        return true;
    m_rows.updateRecord();
    if (!m_rows.isEditing())
        return true;
    for (const auto &[start, end] : m_spec.periods) {
        if (const auto problem = DateText::periodProblem(shownName(start), m_rows.value(start), shownName(end),
                                                         m_rows.value(end))) {
            refuse(*problem);
            focusField(end);
            return false;
        }
    }
    return true;
}

// The name a field's box is labelled with, without the unit the label
// closes with ("试用工资" for a box labelled "试用工资(元)："), or the
// caption of the tick box it stands beside ("新工资"); the field's own name
// when the box has neither.
QString RecordEditForm::shownName(const QString &field) const
{
    static const QRegularExpression unit(u"\\s*[（(][^（()）]*[)）]$"_s);
    for (const EditField &f : m_spec.fields) {
        if (f.field != field)
            continue;
        QString name = f.label.trimmed();
        if (name.endsWith(u'：') || name.endsWith(u':'))
            name.chop(1);
        name.remove(unit);
        name = name.trimmed();
        if (name.isEmpty())
            name = f.tickCaption.trimmed();
        if (!name.isEmpty())
            return name;
    }
    return field;
}

bool RecordEditForm::checkRequired()
{
    RecordSet &rs = m_rows;
    for (const EditField &f : m_spec.fields) {
        if (f.requiredMessage.isEmpty() || !isShown(f))
            continue;
        // A fixed list whose value is none of its items shows no choice: empty.
        const QString text = f.unbound || f.kind == EditField::Kind::List ? inputText(f.field)
                                                                           : rs.value(f.field).toString();
        if (text.trimmed().isEmpty()) {
            refuse(f.requiredMessage);
            focusField(f.field);
            return false;
        }
    }
    return true;
}

// Stores the pending row the way the view asks for; false when the operator
// declined or the save was refused (its message was shown). A refused save
// writes nothing and leaves the list as it was before the save: the pending
// row with what was typed, the rows as they were.
bool RecordEditForm::savePending()
{
    RecordSet &rs = m_rows;
    enum class Save { One, BatchAdd, BatchModify };
    const Save save = rs.state() == RecordSet::State::Insert && m_view == View::Picked ? Save::BatchAdd
        : m_view == View::Batch                                                        ? Save::BatchModify
                                                                                       : Save::One;
    const EditSpec &spec = m_spec;
    if (spec.save)
        return runModuleSave();
    if (!spec.question.isEmpty()) {
        // The module's one question stands for the batch questions.
        if (prompt().ask(spec.question, spec.questionCaption, Prompt::Buttons::YesNo, spec.questionIcon)
            != Prompt::Answer::Yes)
            return false;
    } else if (save == Save::BatchAdd
               && prompt().ask(u"是否确定进行批量添加？"_s, u"批量添加"_s,
                               Prompt::Buttons::YesNo, Prompt::Icon::Question)
                   != Prompt::Answer::Yes) {
        return false;
    } else if (save == Save::BatchModify
               && prompt().ask(u"是否确定进行批量修改？"_s, u"批量修改"_s,
                               Prompt::Buttons::YesNo, Prompt::Icon::Question)
                   != Prompt::Answer::Yes) {
        return false;
    }
    // The hooks see the boxes as they are at the save.
    const EditState state = editState();
    std::function<void(RecordSet &)> perRow;
    if (spec.rowDerive || !spec.periods.isEmpty()) {
        perRow = [&](RecordSet &row) {
            if (spec.rowDerive)
                spec.rowDerive(row, state);
            for (const auto &[start, end] : spec.periods) {
                if (const auto problem = DateText::periodProblem(shownName(start), row.value(start), shownName(end),
                                                                 row.value(end)))
                    throw SaveRefused(*problem, end);
            }
        };
    }
    AfterWrite after;
    // A detail row is written only while its list row's guard still allows it.
    const AfterWrite hook = m_detail ? m_list.detail()->guard() : m_after;
    if (hook) {
        after = [&](Db &db, const WrittenRow &row) {
            WrittenRow written = row;
            written.ticked = state.ticked;
            hook(db, written);
        };
    }
    // The module's hook of a batch add's rows at once, where it has one.
    AfterInserts afterAll;
    if (!m_detail && m_list.module().afterInserts) {
        afterAll = [&](Db &db, const QList<WrittenRow> &rows) {
            QList<WrittenRow> written = rows;
            for (WrittenRow &row : written)
                row.ticked = state.ticked;
            m_list.module().afterInserts(db, written);
        };
    }
    return writeAllOrNothing([&] {
        if (!rs.isEditing())
            rs.edit();
        holdTypedDepartments(rs.db(), state);
        if (spec.derive)
            spec.derive(rs);
        switch (save) {
        case Save::BatchAdd: {
            WaitWindow wait(this);
            wait.setMaximum(m_picked.recordCount());
            if (spec.pickedWrite && writePicked(state))
                break;
            RecordActions::batchAdd(
                rs, m_picked, scope(), {RecordActions::identityColumns(spec.jobColumns), spec.pickedToRow, perRow, spec.pickedHold}, after,
                afterAll);
            break;
        }
        case Save::BatchModify: {
            WaitWindow wait(this);
            wait.setMaximum(rs.recordCount());
            // Every further row derives its own columns (its month from
            // its own date ...) after the changed columns are copied.
            std::function<void(RecordSet &)> eachRow = perRow;
            if (spec.derive) {
                eachRow = [&](RecordSet &row) {
                    spec.derive(row);
                    if (perRow)
                        perRow(row);
                };
            }
            RecordActions::batchModify(rs, after, eachRow, spec.batchEveryRow);
            break;
        }
        case Save::One:
            // A row added for one picked employee takes him as he is now.
            if (rs.state() == RecordSet::State::Insert && m_identityFromPick)
                RecordActions::takeCurrentIdentity(rs, scope(), RecordActions::identityColumns(spec.jobColumns));
            if (perRow)
                perRow(rs);
            RecordActions::postAndFollow(rs, after);
            break;
        }
    });
}

// The module's own batch add for the picked employees, in a savepoint of the
// save's transaction; false when the engine refused it, all it wrote undone.
// Written, the pending row gives way to the rows as the list now reads them.
bool RecordEditForm::writePicked(const EditState &state)
{
    RecordSet &rs = m_rows;
    QStringList numbers;
    const int column = m_picked.fieldIndex(u"员工编号"_s);
    for (int e = 0; e < m_picked.recordCount(); ++e)
        numbers << m_picked.valueAt(e, column).toString();
    // What was typed is checked as a post checks it, before anything is written.
    rs.updateRecord();
    rs.checkPendingRow();
    try {
        Transaction attempt(rs.db());
        m_spec.pickedWrite(rs, numbers, state);
        attempt.commit();
    } catch (const EngineError &) {
        return false;
    }
    rs.cancel();
    rs.refresh();
    return true;
}

// The module's own save in place of the window's writes, after its question.
bool RecordEditForm::runModuleSave()
{
    const EditSpec &spec = m_spec;
    RecordSet &rs = m_rows;
    EditState state = editState();
    const bool asked = !spec.question.isEmpty()
        && (spec.questionWhen == EditField::ShownWhen::Always
            || (spec.questionWhen == EditField::ShownWhen::Adding) == state.adding);
    const Prompt::Icon icon = spec.questionInformationIcon ? Prompt::Icon::Information : spec.questionIcon;
    if (asked && prompt().ask(spec.question, spec.questionCaption, Prompt::Buttons::YesNo, icon) != Prompt::Answer::Yes)
        return false;
    try {
        if (spec.beforeSave && !spec.beforeSave(rs.db(), rs, state))
            return false;
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, saveFailure());
        return false;
    }
    const bool pickedView = m_view == View::Picked;
    return writeAllOrNothing([&] {
        // One row per picked employee: the operator sees the save is under way.
        std::optional<WaitWindow> wait;
        if (pickedView) {
            wait.emplace(this);
            wait->setMaximum(m_picked.recordCount());
        }
        holdTypedDepartments(rs.db(), state);
        spec.save(rs.db(), EditSave{state, rs, pickedView ? &m_picked : nullptr, state.adding});
    });
}

bool RecordEditForm::writeAllOrNothing(const std::function<void()> &work)
{
    try {
        RecordActions::allOrNothing(m_rows, work);
    } catch (const SaveRefused &e) {
        refuse(e.message());
        focusField(e.focus());
        return false;
    } catch (const EmployeesGone &e) {
        offerToUnpick(e);
        return false;
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, saveFailure());
        return false;
    }
    return true;
}

QString RecordEditForm::saveFailure() const
{
    const bool adding = m_rows.state() == RecordSet::State::Insert || m_view == View::Picked;
    QString action = adding ? m_spec.addFailedAction : QString();
    if (action.isEmpty()) {
        const QString &name = m_list.module().recordName;
        action = (m_view == View::Batch ? u"批量修改"_s : u"保存"_s) + (name.isEmpty() ? u"记录"_s : name);
    }
    // The row of the picked view stands for every picked employee, that of
    // the batch view for every row found: neither is named.
    return failedAction(action, m_view == View::Identity ? rowIdentity(m_rows) : QString());
}

void RecordEditForm::saveBatch()
{
    if (!checkAll() || !savePending())
        return;
    prompt().message(m_spec.successMessage, u"提示"_s, Prompt::Icon::Information);
    accept();
}

void RecordEditForm::saveExit()
{
    if (keepsOpen() && !m_rows.isEditing()) {
        accept();
        return;
    }
    if (!checkAll() || !savePending())
        return;
    if (!m_spec.exitMessage.isEmpty())
        prompt().message(m_spec.exitMessage, u"提示"_s, Prompt::Icon::Information);
    accept();
}

void RecordEditForm::saveStay()
{
    if (!m_rows.isEditing() || !checkAll() || !savePending())
        return;
    prompt().message(m_spec.successMessage, u"提示"_s, Prompt::Icon::Information);
}

void RecordEditForm::saveContinue()
{
    // A window that may show a stored row starts the next one at once.
    const bool pending = !keepsOpen() || m_rows.isEditing();
    if (pending && (!checkAll() || !savePending()))
        return;
    RecordSet &rs = m_rows;
    const QStringList &carried = m_spec.carriedColumns;
    QVariantList values;
    for (const QString &c : carried)
        values.append(rs.value(c));
    rs.append();
    if (m_detail) {
        if (m_detail->newRowDefaults)
            m_detail->newRowDefaults(rs, m_list.recordSet());
    } else if (const auto &defaults = m_list.module().newRowDefaults) {
        defaults(rs);
    }
    for (qsizetype i = 0; i < carried.size(); ++i)
        rs.setValue(carried.at(i), values.at(i));
    m_bindings->loadAll();
    if (m_spec.afterContinue) {
        try {
            m_spec.afterContinue(*this);
        } catch (const DbError &e) {
            KorvanApplication::showFailure(e, u"保存后准备下一条记录失败，窗口中的内容没有清空。"_s);
        }
    }
    refreshEnabled();
    rememberShown();
    if (!m_spec.continueFocus.isEmpty())
        focusField(m_spec.continueFocus);
    else if (!m_spec.fields.isEmpty())
        m_widgets.value(m_spec.fields.first().field)->setFocus();
}
