// Until the translated audio microcode is linked in, no RSP task can run: every task takes the
// lookup's refusal path.
#include "app/native_services.h"

#include "platform/process.h"

namespace {
constexpr int kExitUnsupportedRspTask = 78;
}

runtime::RspUcodeFunc native_select_rsp_microcode(const osemu::OSTask&) {
    platform::quick_exit(kExitUnsupportedRspTask);
}
