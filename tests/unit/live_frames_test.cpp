// What the live cockpit sends a viewer per frame: only what moved since that viewer's last
// event, from the latest frame (a viewer that fell behind is not sent a backlog), the
// status when it changed, and the sounds of the frames it has not seen.
#include <gtest/gtest.h>

#include "host/front/serve/live_cockpit.h"

namespace orvex::serve {
namespace {

Frame frame(uint64_t seq, std::vector<std::pair<uint64_t, std::string>> elements,
            uint64_t status_version, std::vector<Frame::Play> plays = {}) {
    Frame made;
    made.seq = seq;
    uint32_t index = 0;
    for (auto& [version, step] : elements) {
        made.elements.push_back(
            {index / 2, index % 2, version, std::make_shared<const std::string>(std::move(step))});
        ++index;
    }
    made.status_version = status_version;
    made.status = std::make_shared<const std::string>("{\"night\":false}");
    made.plays = std::move(plays);
    return made;
}

TEST(LiveFrames, AViewerGetsEverythingFirstThenOnlyWhatMoved) {
    ViewerState viewer;
    const Frame first =
        frame(5, {{1, "{\"b\":1}"}, {1, "null"}, {3, "{\"b\":2}"}}, 1, {{4, "{\"sound\":10}"}});
    // Everything, the status, and no sound played before the viewer came.
    EXPECT_EQ(LiveCockpit::frame_event(first, viewer),
              R"({"seq":5,"e":[[0,0,{"b":1}],[0,1,null],[1,0,{"b":2}]],"status":{"night":false}})");
    EXPECT_EQ(LiveCockpit::frame_event(first, viewer), "");  // nothing new in the same frame

    const Frame second = frame(6, {{1, "{\"b\":1}"}, {2, "{\"b\":3}"}, {3, "{\"b\":2}"}}, 1,
                               {{4, "{\"sound\":10}"}, {6, "{\"sound\":20}"}});
    EXPECT_EQ(LiveCockpit::frame_event(second, viewer),
              R"({"seq":6,"e":[[0,1,{"b":3}]],"sounds":[{"sound":20}]})");
    // An update that moved nothing is still told, by its number.
    const Frame idle = frame(7, {{1, "{\"b\":1}"}, {2, "{\"b\":3}"}, {3, "{\"b\":2}"}}, 1);
    EXPECT_EQ(LiveCockpit::frame_event(idle, viewer), R"({"seq":7})");
}

TEST(LiveFrames, AViewerThatFellBehindGetsTheLatestStateAndTheSoundsItMissed) {
    ViewerState viewer;
    LiveCockpit::frame_event(frame(1, {{1, "a"}, {1, "b"}}, 1), viewer);
    // Frames 2 to 9 went by unseen: element 0 moved and moved back, element 1 moved twice.
    const Frame latest = frame(10, {{1, "a"}, {9, "c"}}, 2, {{3, "{\"s\":1}"}, {8, "{\"s\":2}"}});
    EXPECT_EQ(LiveCockpit::frame_event(latest, viewer),
              R"({"seq":10,"e":[[0,1,c]],"status":{"night":false},"sounds":[{"s":1},{"s":2}]})");
    EXPECT_EQ(viewer.seq, 10u);
}

TEST(LiveFrames, FlightGearsCountsAreSentWhenTheyMoveAndNeverWithoutAFeed) {
    ViewerState viewer;
    Frame with_feed = frame(1, {{1, "a"}}, 1);
    with_feed.feed_version = 1;
    with_feed.feed = std::make_shared<const std::string>(R"({"taken":0})");
    EXPECT_EQ(LiveCockpit::frame_event(with_feed, viewer),
              R"({"seq":1,"e":[[0,0,a]],"status":{"night":false},"feed":{"taken":0}})");
    Frame same = with_feed;
    same.seq = 2;
    EXPECT_EQ(LiveCockpit::frame_event(same, viewer), R"({"seq":2})");
    Frame moved = same;
    moved.seq = 3;
    moved.feed_version = 2;
    moved.feed = std::make_shared<const std::string>(R"({"taken":5})");
    EXPECT_EQ(LiveCockpit::frame_event(moved, viewer), R"({"seq":3,"feed":{"taken":5}})");

    ViewerState other;
    EXPECT_EQ(LiveCockpit::frame_event(frame(4, {{1, "a"}}, 1), other).find("feed"),
              std::string::npos);
}

}  // namespace
}  // namespace orvex::serve
