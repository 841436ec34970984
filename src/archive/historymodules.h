#pragma once

#include "frame/records/recordmodule.h"

class WindowRegistry;

// The personal-history modules (社会关系, 工作经历, 学习经历, 奖励处分) and
// title evaluation (职称评定): record modules over their tables. The four
// history modules keep the employee's summary memo in [人事档案] up to date
// on every save and delete.
RecordModule socialRelationsModule();
RecordModule workHistoryModule();
RecordModule educationModule();
RecordModule rewardHistoryModule();
RecordModule titleEvaluationModule();

// Registers "TfrmShgx", "TfrmGzJl", "TfrmXxjl", "TfrmJlcf" and "TfrmZcpd".
void registerHistoryModules(WindowRegistry &windows);
