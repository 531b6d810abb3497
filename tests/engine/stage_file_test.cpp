// Stage files: a malformed file, field, component or operation is one error that names the
// file, the object and the field; shared pieces are included where they stand.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/errors.hpp"
#include "world_fixture.hpp"

namespace {

namespace fs = std::filesystem;

// Owns a folder of stage files for one test. Declare it before the world that reads it, so that
// the world is destroyed before the folder is removed.
struct stage_folder {
    // The random number keeps test programs running at the same time out of each other's folders.
    fs::path root = fs::temp_directory_path() / ("hopebox-stages-" + std::to_string(std::random_device{}()));
    // Included pieces are looked up in "shared", and write does not create folders, so it has to
    // exist beforehand.
    stage_folder() { fs::create_directories(root / "shared"); }
    ~stage_folder() { fs::remove_all(root); }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // a load reads it.
    void write(const std::string& name, const std::string& text) const { std::ofstream(root / name) << text; }
};

struct broken_case {
    const char* what;
    const char* text;
    std::vector<const char*> named;  // every one must appear in the error
};

TEST(stage_file, each_fault_is_named_by_file_object_and_field) {
    // The last three rows split numbers by where they fail. 1e400 is beyond a double, so the JSON
    // reader itself refuses it and only the file can be named. 1e300 and -1e39 fit a double but
    // not a float, whose limit is about 3.4e38, so the error can name the field.
    const std::vector<broken_case> cases = {
        {"not json", "{\"objects\": [", {"bad.json", "not valid JSON"}},
        {"unknown top-level field", R"({"objects": [], "object": []})", {"bad.json", "\"object\"", "unknown field"}},
        {"unknown object field", R"({"objects": [{"name": "a", "colour": 1}]})", {"bad.json", "\"a\"", "\"colour\""}},
        {"rect of three numbers", R"({"objects": [{"name": "a", "rect": [1, 2, 3]}]})", {"\"a\"", "\"rect\""}},
        {"image field of the wrong type",
         R"({"objects": [{"name": "a", "image": {"taps": "yes"}}]})",
         {"\"a\"", "image.taps"}},
        {"a nameless object", R"({"objects": [{"rect": [0, 0, 1, 1]}]})", {"bad.json", "\"name\""}},
        {"unknown component",
         R"({"objects": [{"name": "a", "components": {"nope": {}}}]})",
         {"\"a\"", "components.nope", "unknown component"}},
        {"unknown component setting",
         R"({"objects": [{"name": "a", "components": {"probe": {"sped": 2}}}]})",
         {"\"a\"", "components.probe.sped"}},
        {"component setting of the wrong type",
         R"({"objects": [{"name": "a", "components": {"probe": {"speed": "x"}}}]})",
         {"components.probe.speed"}},
        {"unknown operation",
         R"({"objects": [{"name": "a", "tap": [{"op": "probe.pong", "on": "a"}]}]})",
         {"\"a\"", "tap.op", "probe.pong"}},
        {"argument of the wrong kind",
         R"({"objects": [{"name": "host", "components": {"probe": {}}, "tap": [{"op": "probe.ping", "arg": "many"}]}]})",
         {"\"host\"", "tap.arg"}},
        {"call on a missing object",
         R"({"objects": [{"name": "a", "tap": [{"op": "probe.ping", "arg": 1, "on": "ghost"}]}]})",
         {"\"a\"", "tap.on", "ghost"}},
        {"missing piece",
         R"({"objects": [{"name": "a", "children": [{"include": "nothing"}]}]})",
         {"\"a\"", "include", "nothing"}},
        {"piece outside the folder", R"({"objects": [{"include": "../bad"}]})", {"include", "../bad"}},
        {"a kept child",
         R"({"objects": [{"name": "a", "children": [{"name": "b", "kept": true}]}]})",
         {"\"b\"", "kept"}},
        {"keyframes out of order",
         R"({"objects": [{"name": "a", "animator": {"states": {"s": {"keys": [{"t": 1}, {"t": 0}]}}}}]})",
         {"\"a\"", "animator.states.s.keys.t"}},
        {"sound outside its folder",
         R"({"objects": [{"name": "a", "audio": {"clip": "../x"}}]})",
         {"\"a\"", "audio.clip"}},
        {"a number too large for the reader",
         R"({"objects": [{"name": "a", "rect": [1e400, 0, 1, 1]}]})",
         {"bad.json", "not valid JSON"}},
        {"a number too large for a float",
         R"({"objects": [{"name": "a", "rect": [1e300, 0, 1, 1]}]})",
         {"\"a\"", "\"rect\"", "float"}},
        {"a setting too large for a float",
         R"({"objects": [{"name": "a", "components": {"probe": {"speed": -1e39}}}]})",
         {"components.probe.speed", "float"}},
    };
    for (auto& c : cases) {
        // Each case gets its own folder and world, so nothing from one broken file can reach the
        // next.
        stage_folder folder;
        folder.write("bad.json", c.text);
        test::bare_world b(folder.root);
        try {
            b.w.load_stage("bad");
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const engine::stage_error& e) {
            // Only fragments are looked for, which leaves the wording of the errors free to change
            // as long as they name the place.
            for (auto* n : c.named)
                EXPECT_NE(std::string(e.what()).find(n), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST(stage_file, objects_nested_thousands_deep_are_a_named_error_on_every_way_in) {
    // Readers that walk the nesting recursively would overflow the stack long before the end.
    std::string text = R"({"objects": [)";
    // Each level opens an object and a list, and "]}" closes both; one more pair closes the
    // outermost object. The text is valid JSON, so its depth is the only thing to complain about.
    const int depth = 20000;
    for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    text += "]}";
    stage_folder folder;
    folder.write("deep.json", text);
    test::bare_world b(folder.root);
    try {
        b.w.load_stage("deep");
        ADD_FAILURE() << "loaded";
    } catch (const engine::stage_error& e) {
        EXPECT_NE(std::string(e.what()).find("deep.json"), std::string::npos) << e.what();
        // The depth must be given as the reason: an error naming only the file could as well come
        // from a syntax complaint.
        EXPECT_NE(std::string(e.what()).find("levels deep"), std::string::npos) << e.what();
    }
    // A stage change asked for in play reports the same named error, and so does one whose
    // file holds a number the reader cannot.
    folder.write("empty.json", R"({"objects": []})");
    folder.write("huge.json", R"({"objects": [], "about": 1e400})");
    // A sound stage has to be running first, to show that the failed changes below leave it in
    // place.
    b.w.load_stage("empty");
    for (auto* name : {"deep", "huge"}) {
        // Asking stands outside the try, as the request itself must not throw: the file is loaded,
        // and its error raised, in the step that follows.
        b.w.request_stage(name);
        try {
            b.step();
            ADD_FAILURE() << name << " loaded";
        } catch (const engine::stage_error& e) {
            EXPECT_NE(std::string(e.what()).find(std::string(name) + ".json"), std::string::npos) << e.what();
        }
        // The name is unchanged after each failure, so the second request starts from the same
        // stage as the first.
        EXPECT_EQ(b.w.stage_name(), "empty");
    }
}

TEST(stage_file, a_piece_is_included_in_place_and_a_broken_piece_names_itself) {
    stage_folder folder;
    // An include gives only the piece's name, without the folder or the extension. This piece
    // holds two objects, to show that it need not have a single root.
    folder.write("shared/buttons.json", R"({"objects": [{"name": "one"}, {"name": "two"}]})");
    folder.write("shared/broken.json", R"({"objects": [{"name": "x", "size": 3}]})");
    folder.write(
        "good.json",
        R"({"objects": [{"name": "root", "children": [{"name": "first"}, {"include": "buttons"}, {"name": "last"}]}]})");
    folder.write("bad.json", R"({"objects": [{"include": "broken"}]})");
    test::bare_world b(folder.root);
    b.w.load_stage("good");
    std::vector<std::string> names;
    for (auto& c : b.w.find_any("root")->children()) names.push_back(c->name());
    // Both objects of the piece become direct children, between their neighbours and in file
    // order, with no extra object around them.
    EXPECT_EQ(names, (std::vector<std::string>{"first", "one", "two", "last"}));
    try {
        b.w.load_stage("bad");
        ADD_FAILURE() << "loaded";
    } catch (const engine::stage_error& e) {
        // The error must name the piece that holds the fault, not bad.json, which only includes
        // it.
        EXPECT_NE(std::string(e.what()).find("shared/broken.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("\"size\""), std::string::npos) << e.what();
    }
    EXPECT_NE(b.w.find_any("root"), nullptr);  // a failed load leaves the running stage alone
}

TEST(stage_file, kept_objects_survive_loads_once_per_name) {
    stage_folder folder;
    folder.write("a.json", R"({"objects": [{"name": "music", "kept": true}, {"name": "room_a"}]})");
    folder.write("b.json", R"({"objects": [{"name": "music", "kept": true}, {"name": "room_b"}]})");
    test::bare_world b(folder.root);
    b.w.load_stage("a");
    // Kept to compare addresses later: finding some object named "music" would not show that it is
    // the one from the first load.
    auto* music = b.w.find_any("music");
    b.w.load_stage("b");
    // Going back to the first stage meets the kept name a third time, and still neither replaces
    // the object nor adds another.
    b.w.load_stage("a");
    EXPECT_EQ(b.w.find_any("music"), music);
    EXPECT_EQ(b.w.kept_roots().size(), 1u);
    // Objects not marked as kept go with their stage, so only the room of the stage loaded last is
    // found.
    EXPECT_EQ(b.w.find_any("room_b"), nullptr);
    EXPECT_NE(b.w.find_any("room_a"), nullptr);
}

}  // namespace
