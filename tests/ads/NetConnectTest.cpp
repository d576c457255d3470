// The connectivity notice: parked and hidden as soon as it exists, and never up for more than
// one 10 s check.
#include "AdsTestSupport.h"
#include "ads/NetConnect.h"

namespace adstest {
namespace {

// The notice sits between two siblings under the canvas; "Keeper" after it carries the check.
std::string NoticeScene() {
    // The notice starts out under "Screens" with a position, size and rotation of its own, so a
    // move that reset its placement would show up in the test. Its two anchors are named by path
    // from the canvas.
    return SceneWith(R"({ "name": "Anchors", "children": [
        { "name": "Rest", "rect": { "pos": [0, 900], "scale": [0.5, 0.5] } },
        { "name": "Shown", "rect": { "pos": [0, 300] } } ] },
      { "name": "Screens", "children": [
        { "name": "Before" },
        { "name": "NetConnect", "rect": { "pos": [12, 34], "size": [360, 80], "rotation": 5 },
          "components": [ { "type": "NetConnect", "startPos": "Anchors/Rest", "endPos": "Anchors/Shown" } ] },
        { "name": "Keeper", "components": [ { "type": "Inter", "notNet": "Screens/NetConnect" } ] } ] })");
}

class NetConnectTest : public AdsTest {
public:
    // The notice changes parent while a test runs, so it is looked up by path on each call, first
    // under "Rest" and then under "Shown".
    engine::Object* Notice() { return Find("Anchors/Rest/NetConnect") ? Find("Anchors/Rest/NetConnect") : Find("Anchors/Shown/NetConnect"); }
};

TEST_F(NetConnectTest, TheNoticeRestsHiddenUnderItsAnchorWithItsOwnPlacement) {
    Start(NoticeScene(), HostKind::None);
    engine::Object* notice = Find("Anchors/Rest/NetConnect");
    ASSERT_NE(notice, nullptr);
    // The old path must find nothing: the notice was moved, not copied.
    EXPECT_EQ(Find("Screens/NetConnect"), nullptr);
    EXPECT_FALSE(notice->ActiveSelf());
    EXPECT_FLOAT_EQ(notice->Rect().anchoredPosition.x, 12);
    EXPECT_FLOAT_EQ(notice->Rect().anchoredPosition.y, 34);
    EXPECT_FLOAT_EQ(notice->Rect().localScale.x, 1);
    EXPECT_FLOAT_EQ(notice->Rect().rotation, 5);

    notice->GetComponent<casebook::NetConnect>()->ShowNotNet();
    EXPECT_EQ(notice->Parent(), Find("Anchors/Shown"));
    EXPECT_TRUE(notice->ActiveInHierarchy());
}

TEST_F(NetConnectTest, TheCheckEveryTenSecondsHidesANoticeThatShows) {
    struct Case {
        float shownAt, stillUpAt, downAt;
    };
    // The check falls on multiples of 10 s from the start, not 10 s after showing: shown at 3 s
    // the notice goes at 10 s, shown at 12 s it goes at 20 s.
    for (const Case& c : {Case{3, 9.9f, 10}, Case{12, 19.9f, 20}}) {
        SCOPED_TRACE(c.shownAt);
        Start(NoticeScene(), HostKind::None);
        Until(c.shownAt);
        Notice()->SetActive(true);
        Until(c.stillUpAt);
        EXPECT_TRUE(Notice()->ActiveSelf());
        Until(c.downAt + ptest::kDt);
        EXPECT_FALSE(Notice()->ActiveSelf());
    }
}

TEST_F(NetConnectTest, ANoticeUnderAHiddenParentIsLeftAlone) {
    Start(NoticeScene(), HostKind::None);
    Notice()->SetActive(true);
    // Hiding the parent leaves the notice's own flag set but makes it inactive in the hierarchy.
    // The check at 10 s would otherwise clear that flag.
    Find("Anchors/Rest")->SetActive(false);
    Until(10.5);
    EXPECT_TRUE(Notice()->ActiveSelf());
}

}  // namespace
}  // namespace adstest
