// A house advertisement: the creative the ad service shows on the desktop in place of a network's ad. The
// game supplies its own (promotions of its modes); the service has a plain one of its own until then.
#pragma once

#include <string>

#include "runtime/Math.h"

namespace tg {

struct HouseAd {
    std::string headline;  // the big line (the whole text of a banner)
    std::string body;      // one line under the headline; interstitials only
    std::string action;    // the call-to-action pill of an interstitial ("Play now")
    std::string picture;   // artwork: a picture name the renderer knows (render/Pictures.h); may be empty
    Color accent{1.f, 0.78f, 0.18f, 1.f};  // headline and call-to-action colour
};

}  // namespace tg
