-- The database schema in neutral DDL, mapped per engine by korvane-db.
-- Kinds: text, memo, integer, number, money, decimal, date, timestamp, blob,
-- boolean, autokey. Latin names are lower case. [sid] is the hidden row key of
-- tables that have no key of their own.

-- Operators: user name, password as cipher text, department scope and the
-- 57 right columns in the order a new operator's rights are written.
create table [管理员] (
  [sid] autokey,
  [用户名] text,
  [密码] text,
  [部门权限] text,
  [一级部门] text,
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
  [打印导出] boolean default false
);

-- The single row of system settings: employee numbering, reminder lead days,
-- the start switch of the reminder centre and the income-tax threshold.
create table [系统信息] (
  [sid] autokey,
  [编号宽度] integer,
  [编号值] integer,
  [前置字符] text,
  [后置字符] text,
  [合同试用到期] integer,
  [合同到期] integer,
  [生日提醒] integer,
  [证照到期] integer,
  [培训计划] integer,
  [保险到期] integer,
  [招聘计划提醒] integer,
  [职称申报提醒] integer,
  [是否显示] text,
  [起征额] money
);

-- The single row of company particulars; [公司名称] and [版本] make the main caption.
create table [公司信息] (
  [sid] autokey,
  [公司名称] text,
  [法人姓名] text,
  [成立日期] date,
  [注册资金] text,
  [联系电话] text,
  [传真号码] text,
  [电子邮件] text,
  [详细地址] text,
  [公司简介] memo,
  [版本] text
);

-- The department tree: one row per department, [父号] 0 for the root.
create table [部门设置] (
  [ID] autokey,
  [父号] integer,
  [分类名称] text,
  [分类号] text,
  [大类] memo,
  [部门编号] text,
  [顺序号] integer,
  [宽度] integer,
  [高度] integer,
  [形状] text,
  [颜色] integer,
  [部门文档] text
);

-- Operator history: who, in which scope, what, with which result, when.
create table [历史记录] (
  [sid] autokey,
  [操作员] text,
  [所属部门] text,
  [操作内容] text,
  [结果] text,
  [时间] timestamp
);

-- Each operator's persistent pick list of employees.
create table [选择员工] (
  [sid] autokey,
  [员工编号] text,
  [员工姓名] text,
  [所属部门] text,
  [职务] text,
  [职称] text,
  [工种] text,
  [等级] text,
  [身份证号] text,
  [基本工资] money,
  [操作员] text
);

-- Saved query conditions of the archive query builder and the combined query.
create table [综合查询条件] (
  [sid] autokey,
  [条件名称] text,
  [条件内容] memo
);

-- Dictionaries of the attribute tree.
create table [职务] ([sid] autokey, [职务] text);
create table [职称] ([sid] autokey, [职称] text);
create table [工种] ([sid] autokey, [工种] text);
create table [等级] ([sid] autokey, [等级] text);
create table [政治面貌] ([sid] autokey, [政治面貌] text);

create index on [部门设置] ([父号]);
create index on [历史记录] ([时间]);
create index on [选择员工] ([操作员]);

-- Seed rows of a new database.
insert into [系统信息] ([编号宽度],[编号值],[前置字符],[后置字符],[合同试用到期],[合同到期],[生日提醒],[证照到期],
  [培训计划],[保险到期],[招聘计划提醒],[职称申报提醒],[是否显示],[起征额])
  values (6,1,'','',7,30,7,30,7,30,7,30,'是',5000);

insert into [公司信息] ([公司名称],[版本]) values ('总公司','1.0');

insert into [部门设置] ([父号],[分类名称],[分类号],[部门编号],[顺序号],[宽度],[高度],[形状],[颜色])
  values (0,'总公司','0','',1,60,50,'Rectangle',16777215);

-- The first operator: admin / admin, every right, the whole company in scope.
insert into [管理员] ([用户名],[密码],[部门权限],[一级部门],[系统设置],[办公助手],[人事录入],[人事管理],[人事查询],[调动管理],[调动查询],[离职管理],[离职查询],[复职管理],[复职查询],[合同管理],[合同查询],[培训管理],[培训查询],[奖惩管理],[奖惩查询],[考核管理],[考核查询],[证照管理],[证照查询],[保险管理],[保险查询],[福利管理],[福利查询],[招聘管理],[招聘查询],[考勤管理],[考勤查询],[工资管理],[工资查询],[添加员工],[物品管理],[物品查询],[历史记录],[工资设置],[工资帐套],[招聘设置],[人才储备],[招聘计划],[计划查询],[计划审批],[审批查询],[招聘初选],[初选查询],[招聘筛选],[筛选查询],[正式录用],[录用查询],[日常考勤],[考勤设置],[物品领用],[领用查询],[物品归还],[归还查询],[职称评定],[打印导出])
  values ('admin','CE5C71A59C586178BF6D9B1C98854D21','总公司','总公司',true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true,true);
