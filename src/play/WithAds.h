#pragma once
// The play screens reach the ad facade through here. A game without a facade (a test scene,
// a build without ads) plays on without ads rather than stopping the handler halfway.
#include "ads/AdmobInterface.h"

namespace casebook {

template <class F>
void WithAds(F&& use) {
    if (AdmobInterface* ads = AdmobInterface::instance.get()) use(*ads);
}

}  // namespace casebook

namespace casebook {

// While a verdict screen is open the rectangle ad takes the banner's place.
inline void BannerGivesWayToRect() {
    WithAds([](AdmobInterface& ads) {
        ads.HideBanner();
        ads.ShowRect();
    });
}

inline void RectGivesWayToBanner() {
    WithAds([](AdmobInterface& ads) {
        ads.HiddenShowRect();
        ads.ShowBanner();
    });
}

}  // namespace casebook
