-- The database schema in neutral DDL, mapped per engine by korvane-db.
-- Kinds: text, memo, integer, number, money, decimal, date, timestamp, blob,
-- boolean, autokey. text(N) holds at most N characters (a bare text 255):
-- names, codes and dictionary values 50 or less, names of schools, firms
-- and plans 100, department paths, file names and descriptive texts 255;
-- a column keeps the length of every other text column of its name, and a
-- column filled from another is at least as long. memo has no limit.
-- money and decimal keep 4 digits after the point on the server, decimal(N)
-- N: salary amounts keep the 6 an item may show.
-- Latin names are lower case on the server. [sid] is the
-- hidden row key of tables that have no key of their own; [opr] is the hidden
-- operator column of the scratch tables, so that each operator's run empties
-- and refills only its own rows.

-- ==================== Frame: operators, settings, log ====================

-- Operators: user name, password as cipher text, department scope and the
-- 57 right columns in the order a new operator's rights are written.
create table [管理员] (
  [用户名] text(50) unique,
  [密码] text(255),
  [部门权限] text(255),
  [一级部门] text(255),
  [系统设置] boolean default false,
  [办公助手] boolean default false,
  [人事录入] boolean default false,
  [人事管理] boolean default false,
  [人事查询] boolean default false,
  [调动管理] boolean default false,
  [调动查询] boolean default false,
  [离职管理] boolean default false,
  [离职查询] boolean default false,
  [复职管理] boolean default false,
  [复职查询] boolean default false,
  [合同管理] boolean default false,
  [合同查询] boolean default false,
  [培训管理] boolean default false,
  [培训查询] boolean default false,
  [奖惩管理] boolean default false,
  [奖惩查询] boolean default false,
  [考核管理] boolean default false,
  [考核查询] boolean default false,
  [证照管理] boolean default false,
  [证照查询] boolean default false,
  [保险管理] boolean default false,
  [保险查询] boolean default false,
  [福利管理] boolean default false,
  [福利查询] boolean default false,
  [招聘管理] boolean default false,
  [招聘查询] boolean default false,
  [考勤管理] boolean default false,
  [考勤查询] boolean default false,
  [工资管理] boolean default false,
  [工资查询] boolean default false,
  [添加员工] boolean default false,
  [物品管理] boolean default false,
  [物品查询] boolean default false,
  [历史记录] boolean default false,
  [工资设置] boolean default false,
  [工资帐套] boolean default false,
  [招聘设置] boolean default false,
  [人才储备] boolean default false,
  [招聘计划] boolean default false,
  [计划查询] boolean default false,
  [计划审批] boolean default false,
  [审批查询] boolean default false,
  [招聘初选] boolean default false,
  [初选查询] boolean default false,
  [招聘筛选] boolean default false,
  [筛选查询] boolean default false,
  [正式录用] boolean default false,
  [录用查询] boolean default false,
  [日常考勤] boolean default false,
  [考勤设置] boolean default false,
  [物品领用] boolean default false,
  [领用查询] boolean default false,
  [物品归还] boolean default false,
  [归还查询] boolean default false,
  [职称评定] boolean default false,
  [打印导出] boolean default false,
  [sid] autokey
);

-- The single row of settings: employee numbering, reminder lead days, the
-- start switch of the reminder centre and the income-tax threshold.
create table [系统信息] (
  [编号宽度] integer,
  [编号值] integer,
  [前置字符] text(20),
  [后置字符] text(20),
  [是否显示] text(20),
  [合同试用到期] integer,
  [合同到期] integer,
  [生日提醒] integer,
  [证照到期] integer,
  [培训计划] integer,
  [招聘计划提醒] integer,
  [保险到期] integer,
  [职称申报提醒] integer,
  [起征额] money,
  [sid] autokey
);

-- The single row of company particulars; [公司名称] and [版本] make the main caption.
create table [公司信息] (
  [公司名称] text(100),
  [法人姓名] text(50),
  [成立日期] date,
  [注册资金] text(50),
  [联系电话] text(50),
  [传真号码] text(50),
  [电子邮件] text(100),
  [详细地址] text(255),
  [公司简介] memo,
  [版本] text(20),
  [sid] autokey
);

-- The department tree: one row per department, [父号] 0 for the root.
-- [分类号] holds the planned headcount as text.
create table [部门设置] (
  [ID] autokey,
  [父号] integer,
  [分类名称] text(50),
  [分类号] text(50),
  [大类] memo,
  [部门编号] text(50),
  [顺序号] integer,
  [宽度] integer,
  [高度] integer,
  [形状] text(50),
  [颜色] integer,
  [部门文档] text(255)
);

-- Planned posts of a department ([bmid] = [部门设置].[ID]).
create table [部门编制] (
  [bmid] integer,
  [部门名] text(255),
  [岗位名称] text(50),
  [编制人数] integer,
  [sid] autokey
);

-- Operator history: who, in which scope, what, with which result, when.
create table [历史记录] (
  [操作员] text(50),
  [所属部门] text(255),
  [操作内容] text(255),
  [结果] text(50),
  [时间] timestamp,
  [sid] autokey
);

-- Each operator's persistent pick list of employees.
create table [选择员工] (
  [员工编号] text(50),
  [员工姓名] text(50),
  [所属部门] text(255),
  [职务] text(50),
  [职称] text(50),
  [工种] text(50),
  [等级] text(50),
  [身份证号] text(30),
  [基本工资] money,
  [操作员] text(50),
  [sid] autokey
);

-- Saved conditions of the archive query builder and of the combined query,
-- and the values bound to a saved combined query.
create table [综合查询条件] (
  [条件名称] text(50),
  [条件内容] memo,
  [sid] autokey
);

create table [综合查询明细] (
  [编号] autokey,
  [条件名称] text(50),
  [条件明细] text(255)
);

-- Scratch: the display columns chosen in the combined query.
create table [综合查询] (
  [列名] text(50),
  [表] text(50),
  [opr] text(50)
);

-- Scratch: the counts of the reminder centre.
create table [提醒] (
  [提醒项目] text(50),
  [数量] text(50),
  [opr] text(50)
);

-- Work logs written by the employees' own web pages; read only here.
create table [web_Rizhi] (
  [员工编号] text(50),
  [日志日期] date
);

-- ==================== Personnel archive ====================

-- One row per current employee. Its columns are also the columns of the
-- resigned and re-hired employee tables, which rows move between by name.
create table [人事档案] (
  [编号] text(50) not null unique,
  [姓名] text(50),
  [曾用名] text(50),
  [英文名] text(50),
  [身份证号] text(30),
  [性别] text(20),
  [年龄] integer,
  [政治面貌] text(50),
  [民族] text(50),
  [籍贯] text(50),
  [学位] text(50),
  [第一学历] text(50),
  [第一学历专业] text(100),
  [第一学历毕业院校] text(100),
  [第二学历] text(50),
  [第二学历专业] text(100),
  [第二学历毕业院校] text(100),
  [出生日期] date,
  [婚否] text(50),
  [毕业时间] date,
  [电脑水平] text(50),
  [外语种类1] text(50),
  [外语水平1] text(50),
  [外语种类2] text(50),
  [外语水平2] text(50),
  [外语种类3] text(50),
  [外语水平3] text(50),
  [特长] text(255),
  [家庭地址] text(255),
  [联系电话] text(50),
  [手机号码] text(50),
  [电子邮件] text(100),
  [住房情况] text(50),
  [常住人口] text(20),
  [外籍人士] text(20),
  [参加工作时间] date,
  [总工龄] integer,
  [所属部门] text(255),
  [工种] text(50),
  [等级] text(50),
  [职务] text(50),
  [职称] text(50),
  [调入时间] date,
  [本单位工龄] integer,
  [在职类别] text(50),
  [银行账号] text(50),
  [基本工资] money,
  [健康状况] text(50),
  [录入日期] date,
  [文本项目1] .. [文本项目16] text(255),
  [日期项目1] .. [日期项目16] date,
  [数字项目1] .. [数字项目16] number,
  [简历] memo,
  [附件1] .. [附件10] text(255),
  [照片] text(255),
  [Image] blob,
  [拼音] text(50),
  [社会关系] memo,
  [工作经历] memo,
  [学习经历] memo,
  [奖励处分] memo,
  [密码] text(255),
  [日志] integer
);

-- Titles, order, widths, visibility, query use and kind of the archive columns.
create table [人事档案界面] (
  [编号] integer not null unique,
  [列名] text(50),
  [标题名] text(50),
  [顺序号] integer,
  [宽度] integer,
  [是否显示] boolean,
  [查询依据] boolean,
  [类型] text(20)
);

-- Area codes of ID numbers and their place names.
create table [身份证] (
  [BM] integer,
  [DQ] text(50)
);

-- Personal-history sub-records.
create table [社会关系] (
  [编号] autokey,
  [员工编号] text(50),
  [员工姓名] text(50),
  [所属部门] text(255),
  [备注] memo,
  [成员姓名] text(50),
  [与本人关系] text(50),
  [出生日期] date,
  [政治面貌] text(50),
  [工作单位] text(100),
  [担任职务] text(50),
  [联系方式] text(100)
);

create table [工作经历] (
  [编号] autokey,
  [员工编号] text(50),
  [员工姓名] text(50),
  [所属部门] text(255),
  [备注] memo,
  [工作单位] text(100),
  [担任职务] text(50),
  [起始时间] date,
  [结束时间] date,
  [工作内容] text(255),
  [离职原因] text(255),
  [证明人] text(50)
);

create table [学习经历] (
  [编号] autokey,
  [员工编号] text(50),
  [员工姓名] text(50),
  [所属部门] text(255),
  [备注] memo,
  [学校名称] text(100),
  [学校类型] text(50),
  [起始日期] date,
  [结束日期] date,
  [学校地址] text(255),
  [所学专业] text(100),
  [学习成绩] text(50)
);

create table [奖励处分] (
  [编号] autokey,
  [员工编号] text(50),
  [员工姓名] text(50),
  [所属部门] text(255),
  [备注] memo,
  [奖惩类型] text(50),
  [奖惩日期] date,
  [奖惩原因] text(255),
  [奖惩内容] text(255)
);

-- Professional title evaluations.
create table [职称评定] (
  [编号] autokey,
  [员工编号] text(50),
  [员工姓名] text(50),
  [所属部门] text(255),
  [取得职称] text(50),
  [取得方式] text(50),
  [取得时间] date,
  [下次申报职称] text(50),
  [下次申报时间] date,
  [备注] memo
);

-- Dictionaries: one column named like the table.
create table [职务] ([职务] text(50), [sid] autokey);
create table [职称] ([职称] text(50), [sid] autokey);
create table [工种] ([工种] text(50), [sid] autokey);
create table [等级] ([等级] text(50), [sid] autokey);
create table [政治面貌] ([政治面貌] text(50), [sid] autokey);
create table [民族] ([民族] text(50), [sid] autokey);
create table [婚否] ([婚否] text(50), [sid] autokey);
create table [学历] ([学历] text(50), [sid] autokey);
create table [学位] ([学位] text(50), [sid] autokey);
create table [电脑水平] ([电脑水平] text(50), [sid] autokey);
create table [外语种类] ([外语种类] text(50), [sid] autokey);
create table [外语水平] ([外语水平] text(50), [sid] autokey);
create table [住房情况] ([住房情况] text(50), [sid] autokey);
create table [在职类别] ([在职类别] text(50), [sid] autokey);
create table [健康状况] ([健康状况] text(50), [sid] autokey);
create table [取得方式] ([取得方式] text(50), [sid] autokey);
create table [调动类型] ([调动类型] text(50), [sid] autokey);
create table [离职类型] ([离职类型] text(50), [sid] autokey);
create table [复职类型] ([复职类型] text(50), [sid] autokey);
create table [文本项目1] ([文本项目1] text(255), [sid] autokey);
create table [文本项目2] ([文本项目2] text(255), [sid] autokey);
create table [文本项目3] ([文本项目3] text(255), [sid] autokey);
create table [文本项目4] ([文本项目4] text(255), [sid] autokey);
create table [文本项目5] ([文本项目5] text(255), [sid] autokey);
create table [文本项目6] ([文本项目6] text(255), [sid] autokey);
create table [文本项目7] ([文本项目7] text(255), [sid] autokey);
create table [文本项目8] ([文本项目8] text(255), [sid] autokey);
create table [文本项目9] ([文本项目9] text(255), [sid] autokey);
create table [文本项目10] ([文本项目10] text(255), [sid] autokey);
create table [文本项目11] ([文本项目11] text(255), [sid] autokey);
create table [文本项目12] ([文本项目12] text(255), [sid] autokey);
create table [文本项目13] ([文本项目13] text(255), [sid] autokey);
create table [文本项目14] ([文本项目14] text(255), [sid] autokey);
create table [文本项目15] ([文本项目15] text(255), [sid] autokey);
create table [文本项目16] ([文本项目16] text(255), [sid] autokey);


-- ==================== Personnel affairs ====================

-- Training records, plans, plan participants and their dictionaries.
create table [培训管理] (
  [编号] autokey,
  [员工编号] text(50),
  [员工姓名] text(50),
  [所属部门] text(255),
  [职称] text(50),
  [职务] text(50),
  [工种] text(50),
  [等级] text(50),
  [身份证号] text(30),
  [培训计划] text(100),
  [主办部门] text(255),
  [培训课程] text(50),
  [培训类型] text(50),
  [培训形式] text(50),
  [培训机构] text(100),
  [培训地址] text(255),
  [授课教师] text(50),
  [授课时数] number,
  [起始时间] date,
  [结束时间] date,
  [培训费用] money,
  [培训结果] text(50),
  [备注] memo
);

create table [培训计划] (
  [培训计划] text(100),
  [主办部门] text(255),
  [培训课程] text(50),
  [培训类型] text(50),
  [培训形式] text(50),
  [培训机构] text(100),
  [培训地址] text(255),
  [授课教师] text(50),
  [授课时数] number,
  [计划费用] money,
  [起始时间] date,
  [结束时间] date,
  [参加人数] number,
  [培训对象] text(255),
  [备注] memo,
  [sid] autokey
);

create table [培训计划人员] (
  [编号] autokey,
  [所属计划] text(100),
  [员工编号] text(50),
  [员工姓名] text(50),
  [所属部门] text(255),
  [职务] text(50),
  [职称] text(50),
  [工种] text(50),
  [等级] text(50),
  [身份证号] text(30)
);

create table [培训课程] ([培训课程] text(50), [sid] autokey);
create table [培训类型] ([培训类型] text(50), [sid] autokey);
create table [培训形式] ([培训形式] text(50), [sid] autokey);

-- Transfers: the department and position before and after.
create table [员工调动] (
  [编号] autokey,
  [员工编号] text(50),
  [员工姓名] text(50),
  [所属部门] text(255),
  [原部门] text(255),
  [新部门] text(255),
  [原职务] text(50),
  [新职务] text(50),
  [原基本工资] money,
  [新基本工资] money,
  [调动类型] text(50),
  [调动时间] date,
  [备注] memo
);

-- Resigned employees: the archive row as it was, with the resignation.
-- [编号] is the employee number and may repeat (an employee can leave twice).
create table [员工离职] (
  like [人事档案],
  [id] autokey,
  [离职类型] text(50),
  [离职时间] date,
  [备注] memo
);

-- Re-hired employees: the resigned row as it was, with the re-hiring.
create table [员工复职] (
  like [人事档案],
  [离职类型] text(50),
  [离职时间] date,
  [复职类型] text(50),
  [复职时间] date,
  [备注] memo,
  [sid] autokey
);

-- Contracts, renewals, confirmations and contract types.
create table [合同管理] (
  [编号] autokey,
  [员工编号] text(50),
  [员工姓名] text(50),
  [所属部门] text(255),
  [职称] text(50),
  [职务] text(50),
  [工种] text(50),
  [等级] text(50),
  [身份证号] text(30),
  [合同编号] text(50),
  [合同名称] text(100),
  [合同类型] text(50),
  [有无期限] text(20),
  [是否转正] text(20),
  [合同状态] text(50),
  [签约时间] date,
  [试用期限] integer,
  [试用生效时间] date,
  [试用到期时间] date,
  [试用期基本工资] money,
  [合同期限] integer,
  [生效时间] date,
  [到期时间] date,
  [转正后基本工资] money,
  [合同文件位置] text(255),
  [备注] memo
);

create table [合同续签] (
  [员工编号] text(50),
  [员工姓名] text(50),
  [所属部门] text(255),
  [职称] text(50),
  [职务] text(50),
  [工种] text(50),
  [等级] text(50),
  [身份证号] text(30),
  [合同编号] text(50),
  [合同名称] text(100),
  [合同类型] text(50),
  [续签类型] text(50),
  [续签时间] date,
  [本次生效时间] date,
  [本次到期时间] date,
  [本次合同期限] integer,
  [上次签约时间] date,
  [上次生效时间] date,
  [上次到期时间] date,
  [上次合同期限] integer,
  [备注] memo,
  [sid] autokey
);

create table [员工转正] (
  [id] autokey,
  [员工编号] text(50),
  [员工姓名] text(50),
  [所属部门] text(255),
  [职称] text(50),
  [职务] text(50),
  [工种] text(50),
  [等级] text(50),
  [身份证号] text(30),
  [试用期基本工资] money,
  [转正后基本工资] money,
  [是否转正] text(20),
  [转正时间] date,
  [备注] memo
);

create table [合同类型] (
  [合同类型] text(50),
  [有无期限] text(20),
  [sid] autokey
);

-- Certificates and certificate types.
create table [证照管理] (
  [编号] autokey,
  [员工编号] text(50),
  [员工姓名] text(50),
  [所属部门] text(255),
  [职务] text(50),
  [职称] text(50),
  [工种] text(50),
  [等级] text(50),
  [身份证号] text(30),
  [证照编号] text(50),
  [证照名称] text(100),
  [证照类型] text(50),
  [有无期限] text(20),
  [发证机关] text(100),
  [取证日期] date,
  [生效日期] date,
  [到期日期] date,
  [备注] memo,
  [证照期限] number,
  [图片] text(255),
  [image] blob
);

create table [证照类型] (
  [证照类型] text(50),
  [有无期限] text(20),
  [sid] autokey
);

-- Rewards and penalties with their items.
create table [奖惩管理] (
  [编号] autokey,
  [员工编号] text(50),
  [员工姓名] text(50),
  [所属部门] text(255),
  [职务] text(50),
  [职称] text(50),
  [工种] text(50),
  [等级] text(50),
  [身份证号] text(30),
  [奖惩项目] text(50),
  [奖惩类型] text(50),
  [奖惩金额] money,
  [奖惩日期] date,
  [所属月份] text(20),
  [备注] memo
);

create table [奖惩项目] (
  [奖惩项目] text(50),
  [奖惩类型] text(50),
  [奖惩金额] money,
  [sid] autokey
);

-- Insurance, insurance types and levels.
create table [保险管理] (
  [编号] autokey,
  [员工编号] text(50),
  [员工姓名] text(50),
  [所属部门] text(255),
  [职务] text(50),
  [职称] text(50),
  [工种] text(50),
  [等级] text(50),
  [身份证号] text(30),
  [保险单号] text(50),
  [保险类型] text(50),
  [投保等级] text(50),
  [保险周期] number,
  [保险金额] money,
  [个人支付金额] money,
  [单位支付金额] money,
  [登记时间] date,
  [生效时间] date,
  [失效时间] date,
  [保险状态] text(50),
  [所属月份] text(20),
  [备注] memo
);

create table [保险类型] (
  [保险类型] text(50),
  [保险周期] number,
  [保险基数] money,
  [个人支付比例] number,
  [个人支付金额] money,
  [单位支付比例] number,
  [单位支付金额] money,
  [sid] autokey
);

create table [投保等级] (
  [投保等级] text(50),
  [个人支付比例] number,
  [个人支付金额] money,
  [单位支付比例] number,
  [单位支付金额] money,
  [sid] autokey
);

-- Assessments and their dictionaries.
create table [考核管理] (
  [编号] autokey,
  [员工编号] text(50),
  [员工姓名] text(50),
  [所属部门] text(255),
  [职务] text(50),
  [职称] text(50),
  [工种] text(50),
  [等级] text(50),
  [身份证号] text(30),
  [考核项目] text(50),
  [考核期间] text(50),
  [考核等级] text(50),
  [考核分值] number,
  [考核评价] memo,
  [评价人] text(50),
  [考核日期] date,
  [所属月份] text(20),
  [备注] memo
);

create table [考核项目] ([考核项目] text(50), [sid] autokey);
create table [考核期间] ([考核期间] text(50), [sid] autokey);
create table [考核等级] ([考核等级] text(50), [sid] autokey);

-- Category tables that the module statistics read; no window fills them.
create table [合同状态] ([合同状态] text(50), [sid] autokey);
create table [是否转正] ([是否转正] text(20), [sid] autokey);
create table [奖惩类型] ([奖惩类型] text(50), [sid] autokey);

-- ==================== Attendance ====================

-- Attendance items: item n owns column 考勤n of the monthly sheet.
create table [考勤项目] (
  [序号] integer unique,
  [考勤项目] text(50),
  [初始值] integer,
  [是否显示] boolean,
  [项目类型] text(50),
  [计算公式] memo,
  [公式] memo,
  [计算条件] memo,
  [sid] autokey
);

-- Monthly attendance sheets: one row per employee and month.
create table [考勤管理] (
  [编号] autokey,
  [所属月份] text(20),
  [员工编号] text(50),
  [员工姓名] text(50),
  [所属部门] text(255),
  [职务] text(50),
  [职称] text(50),
  [工种] text(50),
  [等级] text(50),
  [身份证号] text(30),
  [考勤1] .. [考勤60] decimal default 0,
  [锁定] boolean default false,
  [测试] decimal
);

-- Daily attendance records.
create table [考勤信息] (
  [编号] autokey,
  [员工编号] text(50),
  [员工姓名] text(50),
  [所属部门] text(255),
  [职称] text(50),
  [职务] text(50),
  [工种] text(50),
  [等级] text(50),
  [身份证号] text(30),
  [考勤项目] text(50),
  [项目数值] number,
  [考勤日期] date,
  [起始日期] date,
  [结束日期] date,
  [备注] memo,
  [所属月份] text(20)
);


-- ==================== Salary ====================

-- Salary account sets, their items, item formulas and members.
create table [工资帐套] (
  [帐套编号] text(50),
  [工资帐套] text(50) unique,
  [启用密码] boolean default false,
  [密码] text(255),
  [备注说明] memo,
  [sid] autokey
);

-- Item n of a set owns column 工资n of the salary sheet.
create table [工资帐套项目] (
  [id] autokey,
  [工资帐套] text(50),
  [序号] integer,
  [工资项目] text(50),
  [小数位数] integer,
  [显示宽度] integer,
  [是否显示] boolean,
  [系统接口] text(50),
  [所得税接口] text(50)
);

-- Formulas of an item ([gsid] = [工资帐套项目].[id]) as typed and translated;
-- [fromstr] and [wherestr] hold SQL the program makes, of any length.
create table [工资计算公式] (
  [gsid] integer,
  [计算公式] memo,
  [公式] memo,
  [计算条件] memo,
  [条件] memo,
  [fromstr] memo,
  [wherestr] memo,
  [iskaoqin] boolean default false,
  [sid] autokey
);

create table [工资帐套员工] (
  [工资帐套] text(50),
  [员工编号] text(50),
  [员工姓名] text(50),
  [所属部门] text(255),
  [sid] autokey
);

-- Monthly salary sheets: one row per set, month and employee. 工资计算
-- updates every row of a month several times: on the server half of each
-- page stays free for the new row versions.
create table [工资管理] (
  [编号] autokey,
  [工资帐套] text(50),
  [所属月份] text(20),
  [员工编号] text(50),
  [员工姓名] text(50),
  [所属部门] text(255),
  [职务] text(50),
  [职称] text(50),
  [工种] text(50),
  [等级] text(50),
  [身份证号] text(30),
  [银行账号] text(50),
  [工资1] .. [工资60] decimal(6) default 0,
  [工资测试] decimal(6),
  [锁定] boolean default false
) with (fillfactor=50);

-- Scratch: the interface items' amounts per employee during a salary run, each
-- with the item's place in the run.
create table [工资临时表] (
  [员工编号] text(50),
  [工资金额] decimal(6),
  [opr] text(50),
  [顺序] integer
);

-- Income-tax brackets: lower bound exclusive, upper bound inclusive.
create table [个人所得税] (
  [级数] integer unique,
  [起始金额] money,
  [结束金额] money,
  [税率] number,
  [速扣] money,
  [sid] autokey
);

-- Scratch: the lines of the bank payroll list, in the order they were
-- written ([sid]).
create table [银行代发] (
  [文本1] .. [文本7] text(255),
  [文本9] decimal(6),
  [文本8] text(255),
  [opr] text(50),
  [sid] autokey
);

-- Piece-rate, time-rate and commission code tables.
create table [计件产品] (
  [产品编号] text(50),
  [计件产品] text(50),
  [计量单位] text(50),
  [sid] autokey
);

create table [计件工序] (
  [工序编号] text(50),
  [计件工序] text(50),
  [工序单价] number,
  [sid] autokey
);

create table [计时工序] (
  [计时编号] text(50),
  [计时工序] text(50),
  [计时单价] money,
  [计时单位] text(50),
  [sid] autokey
);

create table [提成类型] (
  [提成编号] text(50),
  [提成类型] text(50),
  [提成比例] number,
  [sid] autokey
);

-- Wage entries of the three kinds.
create table [计件工资档案] (
  [编号] autokey,
  [员工编号] text(50),
  [员工姓名] text(50),
  [所属部门] text(255),
  [职务] text(50),
  [职称] text(50),
  [工种] text(50),
  [等级] text(50),
  [身份证号] text(30),
  [日期] date,
  [所属月份] text(20),
  [备注] memo,
  [产品编号] text(50),
  [计件产品] text(50),
  [工序编号] text(50),
  [计件工序] text(50),
  [单价] number,
  [数量] number,
  [金额] number
);

create table [计时工资档案] (
  [编号] autokey,
  [员工编号] text(50),
  [员工姓名] text(50),
  [所属部门] text(255),
  [职务] text(50),
  [职称] text(50),
  [工种] text(50),
  [等级] text(50),
  [身份证号] text(30),
  [日期] date,
  [所属月份] text(20),
  [备注] memo,
  [计时编号] text(50),
  [计时工序] text(50),
  [计时单位] text(50),
  [单价] number,
  [数量] number,
  [金额] number
);

create table [提成工资档案] (
  [编号] autokey,
  [员工编号] text(50),
  [员工姓名] text(50),
  [所属部门] text(255),
  [职务] text(50),
  [职称] text(50),
  [工种] text(50),
  [等级] text(50),
  [身份证号] text(30),
  [日期] date,
  [所属月份] text(20),
  [备注] memo,
  [提成编号] text(50),
  [提成类型] text(50),
  [提成比例] number,
  [业务量] number,
  [提成金额] number
);

-- ==================== Recruitment ====================

-- The talent pool.
create table [人才储备] (
  [id] autokey,
  [姓名] text(50),
  [性别] text(20),
  [出生日期] date,
  [身份证号] text(30),
  [政治面貌] text(50),
  [年龄] integer,
  [民族] text(50),
  [婚否] text(50),
  [健康状况] text(50),
  [籍贯] text(50),
  [人才类型] text(50),
  [期待工资] money,
  [文化程度] text(50),
  [毕业院校] text(100),
  [所学专业] text(100),
  [毕业时间] date,
  [外语水平] text(50),
  [电脑水平] text(50),
  [学位] text(50),
  [所获证书] memo,
  [特长] memo,
  [爱好] memo,
  [要求] memo,
  [联系电话] text(50),
  [手机号码] text(50),
  [电子邮件] text(100),
  [联系地址] text(255),
  [个人简历] memo,
  [备注] memo,
  [应聘岗位] text(50),
  [招聘计划] text(100),
  [信息来源] text(50),
  [登记日期] date,
  [状态] text(50),
  [Image] blob
);

create table [人才类型] ([人才类型] text(50), [sid] autokey);
create table [招聘方式] ([招聘方式] text(50), [sid] autokey);
create table [面试步骤] ([面试步骤] text(50), [sid] autokey);

-- Kept for older databases; no window reads or writes it.
create table [人才等级] ([人才等级] text(50), [sid] autokey);

-- Recruitment plans with their approval, and the posts of each plan.
create table [招聘计划] (
  [id] autokey,
  [计划编号] text(50),
  [招聘计划] text(100) unique,
  [招聘方式] text(50),
  [预计费用] money,
  [招聘人数] integer,
  [开始日期] date,
  [结束日期] date,
  [招聘说明] memo,
  [招聘备注] memo,
  [登记日期] date,
  [登记人] text(50),
  [计划状态] text(50),
  [审批人] text(50),
  [审批日期] date,
  [审批意见] memo,
  [审批备注] memo
);

create table [招聘计划详细] (
  [zpid] integer,
  [招聘部门] text(255),
  [招聘岗位] text(50),
  [招聘人数] integer,
  [用工日期] date,
  [岗位要求] memo,
  [备注] memo,
  [sid] autokey
);

-- First selection, screening and hiring of candidates.
create table [招聘初选] (
  [id] autokey,
  [rcid] integer,
  [招聘计划] text(100),
  [招聘岗位] text(50),
  [姓名] text(50),
  [性别] text(20),
  [出生日期] date,
  [身份证号] text(30),
  [联系电话] text(50),
  [手机号码] text(50),
  [image] blob,
  [面试步骤] text(50),
  [考核内容] memo,
  [初选意见] memo,
  [初选结果] text(50),
  [初选日期] date,
  [考核人] text(50)
);

create table [招聘筛选] (
  [id] autokey,
  [cxid] integer,
  [rcid] integer,
  [招聘计划] text(100),
  [招聘岗位] text(50),
  [姓名] text(50),
  [性别] text(20),
  [出生日期] date,
  [身份证号] text(30),
  [联系电话] text(50),
  [手机号码] text(50),
  [image] blob,
  [初选意见] memo,
  [面试步骤] text(50),
  [考核内容] memo,
  [筛选意见] memo,
  [筛选结果] text(50),
  [筛选日期] date,
  [考核人] text(50)
);

create table [招聘录用] (
  [招聘计划] text(100),
  [sxid] integer,
  [rcid] integer,
  [招聘岗位] text(50),
  [姓名] text(50),
  [性别] text(20),
  [出生日期] date,
  [身份证号] text(30),
  [联系电话] text(50),
  [手机号码] text(50),
  [image] blob,
  [所属部门] text(255),
  [职务] text(50),
  [职称] text(50),
  [工种] text(50),
  [等级] text(50),
  [基本工资] money,
  [录用日期] date,
  [审批人] text(50),
  [录用意见] memo,
  [sid] autokey
);

-- ==================== Statistics ====================

-- Scratch: the department rows of a statistics run.
create table [部门名] (
  [部门名] text(255),
  [编制人数] integer,
  [opr] text(50),
  [sid] autokey
);

-- Scratch: field counts of the archive statistics.
create table [统计分析] (
  [项目名称] text(255),
  [男] integer,
  [女] integer,
  [总人数] integer,
  [男比例] text(50),
  [女比例] text(50),
  [男平均] text(50),
  [女平均] text(50),
  [平均年龄] text(50),
  [百分比] text(50),
  [opr] text(50),
  [sid] autokey
);

-- Scratch: cross-tabs of the archive and of the modules.
create table [统计分析高级] (
  [项目名称] text(255),
  [字段1] .. [字段20] integer,
  [总人数] integer,
  [平均年龄] text(50),
  [百分比] text(50),
  [opr] text(50),
  [sid] autokey
);

-- Age and seniority bands: [bage] to [eage] inclusive, with their label.
create table [年龄] ([bage] integer, [eage] integer, [年龄] text(50), [sid] autokey);
create table [总工龄] ([bage] integer, [eage] integer, [总工龄] text(50), [sid] autokey);
create table [本单位工龄] ([bage] integer, [eage] integer, [本单位工龄] text(50), [sid] autokey);

-- Scratch: establishment against actual headcount.
create table [编制分析] (
  [部门名称] text(255),
  [编制人数] integer,
  [实际人数] integer,
  [男] integer,
  [女] integer,
  [超编人数] integer,
  [缺编人数] integer,
  [opr] text(50),
  [sid] autokey
);

-- Scratch: turnover counts and the rates computed from the stored formulas.
create table [统计分析流动] (
  [编号] autokey,
  [所属部门] text(255),
  [月初人数] number,
  [入职人数] number,
  [复职人数] number,
  [离职人数] number,
  [调入人数] number,
  [调出人数] number,
  [月末人数] number,
  [新进率] number,
  [离职率] number,
  [测试] number,
  [opr] text(50)
);

-- The turnover rate formulas, over the count columns of [统计分析流动].
create table [统计分析流动公式] (
  [名称] text(50),
  [公式] memo,
  [sid] autokey
);

-- Scratch: per-employee item cross-tabs of rewards, penalties and insurance.
create table [统计分析奖惩] (
  [员工编号] text(50),
  [员工姓名] text(50),
  [所属部门] text(255),
  [职务] text(50),
  [职称] text(50),
  [工种] text(50),
  [等级] text(50),
  [身份证号] text(30),
  [考勤1] .. [考勤60] decimal,
  [opr] text(50),
  [sid] autokey
);

-- Scratch: salary composition.
create table [工资构成] (
  [工资项目] text(50),
  [总额] decimal,
  [占百分比] decimal,
  [opr] text(50),
  [sid] autokey
);

-- Scratch: one salary item merged over several sets.
create table [工资汇总表] (
  [员工编号] text(50),
  [员工姓名] text(50),
  [所属部门] text(255),
  [所属月份] text(20),
  [金额] decimal,
  [职务] text(50),
  [职称] text(50),
  [工种] text(50),
  [等级] text(50),
  [opr] text(50)
);

-- ==================== Office assistant ====================

create table [好友] (
  [姓名] text(50),
  [性别] text(20),
  [生日] date,
  [家庭电话] text(50),
  [公司电话] text(50),
  [移动电话] text(50),
  [qq] text(50),
  [msn] text(100),
  [email] text(100),
  [个人网站] text(255),
  [备注] memo,
  [sid] autokey
);

create table [记事] (
  [日期] date,
  [主题] text(255),
  [内容] memo,
  [sid] autokey
);

create table [会议] (
  [会议名称] text(100),
  [会议主题] text(255),
  [举办部门] text(255),
  [主持人] text(50),
  [会议日期] date,
  [会议地点] text(255),
  [参加人数] integer,
  [参加人员] text(255),
  [会议费用] money,
  [申请人] text(50),
  [批准人] text(50),
  [会议内容] memo,
  [会议总结] memo,
  [sid] autokey
);

-- Telephone area codes and postcodes (reference table).
create table [邮编] (
  [省名] text(50),
  [县市名] text(50),
  [区号] text(50),
  [邮编] text(50),
  [sid] autokey
);

-- Office items with stock, their types, issues and returns.
create table [物品类型] ([物品类型] text(50), [sid] autokey);

create table [物品管理] (
  [物品编号] text(50) not null unique,
  [物品名称] text(100),
  [物品类型] text(50),
  [单价] money,
  [数量] number,
  [金额] money,
  [登记日期] date,
  [计算库存] text(20),
  [备注] memo,
  [sid] autokey
);

create table [物品领用] (
  [编号] autokey,
  [员工编号] text(50),
  [员工姓名] text(50),
  [所属部门] text(255),
  [物品编号] text(50),
  [物品名称] text(100),
  [物品类型] text(50),
  [单价] money,
  [领用数量] number,
  [金额] money,
  [领用日期] date,
  [备注] memo
);

create table [物品领用归还] (
  [编号] autokey,
  [员工编号] text(50),
  [员工姓名] text(50),
  [所属部门] text(255),
  [物品编号] text(50),
  [物品名称] text(100),
  [物品类型] text(50),
  [单价] money,
  [归还数量] number,
  [金额] money,
  [归还日期] date,
  [备注] memo
);


-- ==================== Indexes ====================

create index on [人事档案] ([所属部门]);
create index on [人事档案] ([姓名]);
create index on [人事档案] ([身份证号]);
create index on [人事档案] ([拼音]);
create index on [员工离职] ([编号]);
create index on [员工离职] ([所属部门]);
create index on [员工复职] ([编号]);
create index on [员工复职] ([所属部门]);
create index on [社会关系] ([员工编号]);
create index on [社会关系] ([所属部门]);
create index on [工作经历] ([员工编号]);
create index on [工作经历] ([所属部门]);
create index on [学习经历] ([员工编号]);
create index on [学习经历] ([所属部门]);
create index on [奖励处分] ([员工编号]);
create index on [奖励处分] ([所属部门]);
create index on [职称评定] ([员工编号]);
create index on [职称评定] ([所属部门]);
create index on [培训管理] ([员工编号]);
create index on [培训管理] ([所属部门]);
create index on [培训计划人员] ([员工编号]);
create index on [培训计划人员] ([所属部门]);
create index on [员工调动] ([员工编号]);
create index on [员工调动] ([所属部门]);
create index on [合同管理] ([员工编号]);
create index on [合同管理] ([所属部门]);
create index on [合同续签] ([员工编号]);
create index on [合同续签] ([所属部门]);
create index on [员工转正] ([员工编号]);
create index on [员工转正] ([所属部门]);
create index on [证照管理] ([员工编号]);
create index on [证照管理] ([所属部门]);
create index on [奖惩管理] ([员工编号]);
create index on [奖惩管理] ([所属部门]);
create index on [保险管理] ([员工编号]);
create index on [保险管理] ([所属部门]);
create index on [考核管理] ([员工编号]);
create index on [考核管理] ([所属部门]);
create index on [考勤管理] ([员工编号]);
create index on [考勤管理] ([所属部门]);
create index on [考勤信息] ([员工编号]);
create index on [考勤信息] ([所属部门]);
create index on [工资管理] ([员工编号]);
create index on [工资管理] ([所属部门]);
create index on [工资帐套员工] ([员工编号]);
create index on [工资帐套员工] ([所属部门]);
create index on [计件工资档案] ([员工编号]);
create index on [计件工资档案] ([所属部门]);
create index on [计时工资档案] ([员工编号]);
create index on [计时工资档案] ([所属部门]);
create index on [提成工资档案] ([员工编号]);
create index on [提成工资档案] ([所属部门]);
create index on [物品领用] ([员工编号]);
create index on [物品领用] ([所属部门]);
create index on [物品领用归还] ([员工编号]);
create index on [物品领用归还] ([所属部门]);
-- Month-wide runs join a month's rows by month and employee: the pair is their key, and
-- it serves every lookup by month as well, with or without the engine's statistics.
create index on [考勤管理] ([所属月份],[员工编号]);
create index on [奖惩管理] ([所属月份]);
create index on [考核管理] ([所属月份],[员工编号]);
-- A month's daily records by employee, department and item with the value: the sheet's
-- summary reads this index alone, in its order; it serves every lookup by month as well.
create index on [考勤信息] ([所属月份],[员工编号],[所属部门],[考勤项目],[项目数值]);
create index on [计件工资档案] ([所属月份],[员工编号]);
create index on [计时工资档案] ([所属月份],[员工编号]);
create index on [提成工资档案] ([所属月份],[员工编号]);
create index on [工资管理] ([工资帐套],[所属月份],[员工编号]);
create index on [工资帐套项目] ([工资帐套]);
create index on [工资计算公式] ([gsid]);
create unique index on [身份证] ([BM]);
create index on [部门设置] ([父号]);
create index on [历史记录] ([时间]);
create index on [选择员工] ([操作员]);
create index on [综合查询] ([opr]);
create index on [提醒] ([opr]);
create index on [部门名] ([opr]);
create index on [统计分析] ([opr]);
create index on [统计分析高级] ([opr]);
create index on [编制分析] ([opr]);
create index on [统计分析流动] ([opr]);
create index on [统计分析奖惩] ([opr]);
create index on [工资构成] ([opr]);
create index on [工资汇总表] ([opr]);
create index on [工资临时表] ([opr]);
create index on [银行代发] ([opr]);
create index on [招聘初选] ([rcid]);
create index on [招聘初选] ([招聘计划]);
create index on [招聘筛选] ([rcid]);
create index on [招聘筛选] ([cxid]);
create index on [招聘筛选] ([招聘计划]);
create index on [招聘录用] ([sxid]);
create index on [招聘录用] ([招聘计划]);


-- ==================== Seed rows of a new database ====================

insert into [系统信息] ([编号宽度],[编号值],[前置字符],[后置字符],[是否显示],[合同试用到期],[合同到期],[生日提醒],
  [证照到期],[培训计划],[招聘计划提醒],[保险到期],[职称申报提醒],[起征额])
  values (6,1,'','','是',7,30,7,30,7,7,30,30,5000);

insert into [公司信息] ([公司名称],[版本]) values ('总公司','1.0');

insert into [部门设置] ([父号],[分类名称],[分类号],[部门编号],[顺序号],[宽度],[高度],[形状],[颜色])
  values (0,'总公司','0','',1,60,50,'Rectangle',16777215);

-- The first operator: admin / admin, every right, the whole company in scope.
insert into [管理员] ([用户名],[密码],[部门权限],[一级部门],[系统设置],[办公助手],[人事录入],[人事管理],[人事查询],[调动管理],[调动查询],[离职管理],[离职查询],[复职管理],[复职查询],[合同管理],[合同查询],[培训管理],[培训查询],[奖惩管理],[奖惩查询],[考核管理],[考核查询],[证照管理],[证照查询],[保险管理],[保险查询],[福利管理],[福利查询],[招聘管理],[招聘查询],[考勤管理],[考勤查询],[工资管理],[工资查询],[添加员工],[物品管理],[物品查询],[历史记录],[工资设置],[工资帐套],[招聘设置],[人才储备],[招聘计划],[计划查询],[计划审批],[审批查询],[招聘初选],[初选查询],[招聘筛选],[筛选查询],[正式录用],[录用查询],[日常考勤],[考勤设置],[物品领用],[领用查询],[物品归还],[归还查询],[职称评定],[打印导出])
  values ('admin','CE5C71A59C586178BF6D9B1C98854D21','总公司','总公司',true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true);

-- The archive columns as the grid shows them at first: titles equal to the
-- column names, every column shown but 健康状况, every column usable in queries.
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (1,'编号','编号',1,100,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (2,'姓名','姓名',2,70,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (3,'曾用名','曾用名',3,70,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (4,'英文名','英文名',4,100,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (5,'身份证号','身份证号',7,120,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (6,'性别','性别',5,40,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (7,'年龄','年龄',6,40,true,true,'数字');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (8,'政治面貌','政治面貌',9,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (9,'民族','民族',10,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (10,'籍贯','籍贯',11,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (11,'学位','学位',12,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (12,'第一学历','第一学历',13,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (13,'第一学历专业','第一学历专业',14,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (14,'第一学历毕业院校','第一学历毕业院校',15,100,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (15,'第二学历','第二学历',16,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (16,'第二学历专业','第二学历专业',17,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (17,'第二学历毕业院校','第二学历毕业院校',18,100,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (18,'出生日期','出生日期',19,120,true,true,'日期');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (19,'婚否','婚否',20,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (20,'毕业时间','毕业时间',21,120,true,true,'日期');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (21,'电脑水平','电脑水平',22,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (22,'外语种类1','外语种类1',23,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (23,'外语水平1','外语水平1',24,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (24,'外语种类2','外语种类2',25,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (25,'外语水平2','外语水平2',26,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (26,'外语种类3','外语种类3',27,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (27,'外语水平3','外语水平3',28,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (28,'特长','特长',29,200,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (29,'家庭地址','家庭地址',30,200,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (30,'联系电话','联系电话',31,200,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (31,'手机号码','手机号码',32,200,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (32,'电子邮件','电子邮件',33,200,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (33,'住房情况','住房情况',34,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (34,'常住人口','常住人口',35,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (35,'外籍人士','外籍人士',36,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (36,'参加工作时间','参加工作时间',37,120,true,true,'日期');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (37,'总工龄','总工龄',38,70,true,true,'数字');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (38,'所属部门','所属部门',8,100,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (39,'工种','工种',39,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (40,'等级','等级',40,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (41,'职务','职务',41,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (42,'职称','职称',42,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (43,'调入时间','调入时间',43,120,true,true,'日期');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (44,'本单位工龄','本单位工龄',44,80,true,true,'数字');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (45,'在职类别','在职类别',45,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (46,'银行账号','银行账号',46,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (47,'基本工资','基本工资',47,80,true,true,'数字');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (48,'健康状况','健康状况',97,60,false,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (49,'录入日期','录入日期',48,80,true,true,'日期');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (50,'文本项目1','文本项目1',49,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (51,'文本项目2','文本项目2',50,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (52,'文本项目3','文本项目3',51,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (53,'文本项目4','文本项目4',52,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (54,'日期项目1','日期项目1',65,120,true,true,'日期');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (55,'日期项目2','日期项目2',66,120,true,true,'日期');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (56,'日期项目3','日期项目3',67,120,true,true,'日期');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (57,'日期项目4','日期项目4',68,120,true,true,'日期');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (58,'数字项目1','数字项目1',81,80,true,true,'数字');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (59,'数字项目2','数字项目2',82,80,true,true,'数字');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (60,'数字项目3','数字项目3',83,80,true,true,'数字');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (61,'数字项目4','数字项目4',84,80,true,true,'数字');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (67,'文本项目5','文本项目5',53,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (68,'文本项目6','文本项目6',54,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (69,'文本项目7','文本项目7',55,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (71,'文本项目8','文本项目8',56,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (72,'文本项目9','文本项目9',57,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (73,'文本项目10','文本项目10',58,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (74,'文本项目11','文本项目11',59,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (75,'文本项目12','文本项目12',60,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (76,'文本项目13','文本项目13',61,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (77,'文本项目14','文本项目14',62,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (78,'文本项目15','文本项目15',63,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (79,'文本项目16','文本项目16',64,80,true,true,'文本');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (80,'日期项目5','日期项目5',69,120,true,true,'日期');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (81,'日期项目6','日期项目6',70,120,true,true,'日期');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (82,'日期项目7','日期项目7',71,120,true,true,'日期');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (83,'日期项目8','日期项目8',72,120,true,true,'日期');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (84,'日期项目9','日期项目9',73,120,true,true,'日期');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (85,'日期项目10','日期项目10',74,120,true,true,'日期');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (86,'日期项目11','日期项目11',75,120,true,true,'日期');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (87,'日期项目12','日期项目12',76,120,true,true,'日期');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (88,'日期项目13','日期项目13',77,120,true,true,'日期');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (89,'日期项目14','日期项目14',78,120,true,true,'日期');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (90,'日期项目15','日期项目15',79,120,true,true,'日期');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (91,'日期项目16','日期项目16',80,120,true,true,'日期');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (92,'数字项目5','数字项目5',85,80,true,true,'数字');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (93,'数字项目6','数字项目6',86,80,true,true,'数字');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (94,'数字项目7','数字项目7',87,80,true,true,'数字');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (95,'数字项目8','数字项目8',88,80,true,true,'数字');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (96,'数字项目9','数字项目9',89,80,true,true,'数字');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (97,'数字项目10','数字项目10',90,80,true,true,'数字');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (98,'数字项目11','数字项目11',91,80,true,true,'数字');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (99,'数字项目12','数字项目12',92,80,true,true,'数字');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (100,'数字项目13','数字项目13',93,80,true,true,'数字');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (101,'数字项目14','数字项目14',94,80,true,true,'数字');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (102,'数字项目15','数字项目15',95,80,true,true,'数字');
insert into [人事档案界面] ([编号],[列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据],[类型]) values (103,'数字项目16','数字项目16',96,80,true,true,'数字');

-- Dictionary items the record form offers from the start.
insert into [政治面貌] ([政治面貌]) values ('中共党员');
insert into [政治面貌] ([政治面貌]) values ('共青团员');
insert into [政治面貌] ([政治面貌]) values ('无党派人士');
insert into [政治面貌] ([政治面貌]) values ('民族党派');
insert into [政治面貌] ([政治面貌]) values ('群众');
insert into [婚否] ([婚否]) values ('未婚');
insert into [婚否] ([婚否]) values ('已婚');
insert into [婚否] ([婚否]) values ('离异');
insert into [住房情况] ([住房情况]) values ('集体宿舍');
insert into [住房情况] ([住房情况]) values ('单位租房');
insert into [住房情况] ([住房情况]) values ('个人租房');
insert into [住房情况] ([住房情况]) values ('个人购房');
insert into [住房情况] ([住房情况]) values ('与家人同住');
insert into [住房情况] ([住房情况]) values ('其他');
insert into [在职类别] ([在职类别]) values ('在职');
insert into [在职类别] ([在职类别]) values ('离职');
insert into [在职类别] ([在职类别]) values ('试用');
insert into [在职类别] ([在职类别]) values ('退休');
insert into [在职类别] ([在职类别]) values ('外调');
insert into [在职类别] ([在职类别]) values ('停薪留职');
insert into [在职类别] ([在职类别]) values ('其他');

-- The values the contract and reward records hold, for the module statistics.
insert into [合同状态] ([合同状态]) values ('试用');
insert into [合同状态] ([合同状态]) values ('生效');
insert into [合同状态] ([合同状态]) values ('解除');
insert into [是否转正] ([是否转正]) values ('是');
insert into [是否转正] ([是否转正]) values ('否');
insert into [奖惩类型] ([奖惩类型]) values ('奖励');
insert into [奖惩类型] ([奖惩类型]) values ('惩罚');

-- The kinds a first transfer, resignation, re-hire, contract or insurance
-- needs; operators change them in their settings windows. The contract types
-- are those of the labour contract law; the insurance types are the five
-- social insurances and the housing fund at common rates in per cent, with
-- the base left to the operator.
insert into [调动类型] ([调动类型]) values ('晋升');
insert into [调动类型] ([调动类型]) values ('降职');
insert into [调动类型] ([调动类型]) values ('平调');
insert into [调动类型] ([调动类型]) values ('轮岗');
insert into [调动类型] ([调动类型]) values ('借调');
insert into [离职类型] ([离职类型]) values ('辞职');
insert into [离职类型] ([离职类型]) values ('辞退');
insert into [离职类型] ([离职类型]) values ('合同到期');
insert into [离职类型] ([离职类型]) values ('退休');
insert into [离职类型] ([离职类型]) values ('自动离职');
insert into [复职类型] ([复职类型]) values ('重新录用');
insert into [复职类型] ([复职类型]) values ('返聘');
insert into [复职类型] ([复职类型]) values ('停薪留职复岗');
insert into [合同类型] ([合同类型],[有无期限]) values ('固定期限劳动合同','有期限');
insert into [合同类型] ([合同类型],[有无期限]) values ('无固定期限劳动合同','无期限');
insert into [合同类型] ([合同类型],[有无期限]) values ('以完成一定工作任务为期限的劳动合同','无期限');
insert into [保险类型] ([保险类型],[保险周期],[保险基数],[个人支付比例],[个人支付金额],[单位支付比例],[单位支付金额]) values ('养老保险',1,0,8,0,16,0);
insert into [保险类型] ([保险类型],[保险周期],[保险基数],[个人支付比例],[个人支付金额],[单位支付比例],[单位支付金额]) values ('医疗保险',1,0,2,0,8,0);
insert into [保险类型] ([保险类型],[保险周期],[保险基数],[个人支付比例],[个人支付金额],[单位支付比例],[单位支付金额]) values ('失业保险',1,0,0.5,0,0.5,0);
insert into [保险类型] ([保险类型],[保险周期],[保险基数],[个人支付比例],[个人支付金额],[单位支付比例],[单位支付金额]) values ('工伤保险',1,0,0,0,0.2,0);
insert into [保险类型] ([保险类型],[保险周期],[保险基数],[个人支付比例],[个人支付金额],[单位支付比例],[单位支付金额]) values ('生育保险',1,0,0,0,0.8,0);
insert into [保险类型] ([保险类型],[保险周期],[保险基数],[个人支付比例],[个人支付金额],[单位支付比例],[单位支付金额]) values ('住房公积金',1,0,12,0,12,0);

-- Turnover rates in per cent of the head count at the start of the range.
insert into [统计分析流动公式] ([名称],[公式]) values ('新进率','[入职人数]*100/[月初人数]');
insert into [统计分析流动公式] ([名称],[公式]) values ('离职率','[离职人数]*100/[月初人数]');

-- Monthly income-tax brackets over the amount above the threshold.
insert into [个人所得税] ([级数],[起始金额],[结束金额],[税率],[速扣]) values (1,0,3000,3,0);
insert into [个人所得税] ([级数],[起始金额],[结束金额],[税率],[速扣]) values (2,3000,12000,10,210);
insert into [个人所得税] ([级数],[起始金额],[结束金额],[税率],[速扣]) values (3,12000,25000,20,1410);
insert into [个人所得税] ([级数],[起始金额],[结束金额],[税率],[速扣]) values (4,25000,35000,25,2660);
insert into [个人所得税] ([级数],[起始金额],[结束金额],[税率],[速扣]) values (5,35000,55000,30,4410);
insert into [个人所得税] ([级数],[起始金额],[结束金额],[税率],[速扣]) values (6,55000,80000,35,7160);
insert into [个人所得税] ([级数],[起始金额],[结束金额],[税率],[速扣]) values (7,80000,99999999,45,15160);
