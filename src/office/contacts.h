#pragma once

#include "frame/records/recordmodule.h"

class WindowRegistry;
struct ShellContext;

// The contacts TfrmFriend ("我的好友"): the contacts of [好友], shared by
// every operator, under the tree 我的好友 (all) and 性别 (男, 女), with the
// contact window TfrmaddFriend.
namespace Contacts {

RecordModule module(ShellContext &ctx);

} // namespace Contacts

// Registers TfrmFriend.
void registerContacts(WindowRegistry &windows);
