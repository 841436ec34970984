#pragma once

#include "frame/records/recordmodule.h"

class WindowRegistry;
struct ShellContext;

// The meetings Tfrmhuiyi ("会议记录"): the meetings of [会议], shared by
// every operator, with the meeting window TfrmAddhy.
namespace Meetings {

RecordModule module(ShellContext &ctx);

} // namespace Meetings

// Registers Tfrmhuiyi.
void registerMeetings(WindowRegistry &windows);
