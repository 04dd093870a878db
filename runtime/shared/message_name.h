// The one rule for names of registered window messages (the hand-off
// channel): two names give the same message exactly when their folded forms
// are equal. Every side that turns a name into a message folds it here: the
// X11 transport, the vel-handoff sender and the fake runtime. (On Windows the
// system folds the name itself.)
//
// The name is GBK bytes. Letters 'A'..'Z' that are characters of their own
// become 'a'..'z'; nothing else changes. A byte 0x81..0xFE leads a
// double-byte character together with the byte after it, and that second
// byte is never folded even when it lies in 'A'..'Z': "華" (C8 41) and "萢"
// (C8 61) are different names. A lead byte at the very end stands alone.
#pragma once

#include <string>

namespace vel::shared {

std::string FoldMessageName(const std::string& gbkName);

}  // namespace vel::shared
