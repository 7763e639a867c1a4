/*
 * Starts ENet on the first call and keeps that outcome: a failed start is not tried again.
 */
#include "EnetLibrary.h"

#include <enet/enet.h>

#include <cstdlib>
#include <mutex>

namespace tg::net {

bool EnsureEnet() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        ok = enet_initialize() == 0;
        if (ok) std::atexit(enet_deinitialize);
    });
    return ok;
}

}  // namespace tg::net
