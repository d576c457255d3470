// Scene and template files: every mistake is refused with a message naming the file and the
// object; references by path, click bindings by method name and templates (by resource name
// or by an object of the same file) come out as written. Resource names never leave the
// resource folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/assets/LoadError.h"
#include "platform/assets/WebRequest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/PlatformTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::Object;
using engine::Resources;
using ptest::EngineTest;
using ptest::Holder;
using ptest::Journal;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

using SceneFileTest = EngineTest;

// One object "Root" with a child "Panel" whose definition is the case's text.
std::string SceneWithPanel(const std::string& panel) {
    // The panel text goes in as raw JSON and the closing brackets end Root's children, Root, the
    // object list and the file. Since Root is the only root, errors inside the panel are reported
    // under 'Root/Panel'.
    return R"({"name": "Broken", "objects": [{"name": "Root", "children": [)" + panel + "]}]}";
}

TEST_F(SceneFileTest, MistakesAreLoadErrorsNamingTheFileTheObjectAndTheFault) {
    // The mistake sits one level below the template's root. The expected path is 'Root/Panel/Icon'
    // and not 'Entry/Icon', because the object takes the scene's name for it, while the file named
    // is the template's own.
    assets_.Resource("Prefab/BadEntry.json", R"({"name": "Entry", "children": [{"name": "Icon", "components": [{"type": "Imag"}]}]})");
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> message;  // parts the message must hold
    };
    const std::string scene = "Scenes/Broken.scene.json";
    // An object without a name has no path of its own, so its parent 'Root' is named instead.
    // Numbers are not converted: 1 is no flag and 1.5 no integer. In the syntax error, line and
    // column count from 1: on the third line the first comma after "Root" is column 18, and the
    // second, which is the fault, is column 19.
    const Case cases[] = {
        {"unknown component type", SceneWithPanel(R"({"name": "Panel", "components": [{"type": "Imag"}]})"),
         {scene, "'Root/Panel'", "unknown component type 'Imag'"}},
        {"unknown field", SceneWithPanel(R"({"name": "Panel", "components": [{"type": "Image", "colour": "#ffffff"}]})"),
         {scene, "'Root/Panel'", "unknown field 'colour'"}},
        {"text for an integer", SceneWithPanel(R"({"name": "Panel", "components": [{"type": "Holder", "number": "five"}]})"),
         {scene, "'Root/Panel'", "Holder.number", "integer"}},
        {"fraction for an integer", SceneWithPanel(R"({"name": "Panel", "components": [{"type": "Holder", "number": 1.5}]})"),
         {scene, "'Root/Panel'", "Holder.number"}},
        {"bad colour", SceneWithPanel(R"({"name": "Panel", "components": [{"type": "Image", "color": "#12345"}]})"),
         {scene, "'Root/Panel'", "Image.color", "#12345"}},
        {"unknown setting name", SceneWithPanel(R"({"name": "Panel", "components": [{"type": "Image", "imageType": "tiled"}]})"),
         {scene, "'Root/Panel'", "Image.imageType", "'tiled'"}},
        {"point of three numbers", SceneWithPanel(R"({"name": "Panel", "components": [{"type": "Holder", "point": [1, 2, 3]}]})"),
         {scene, "'Root/Panel'", "Holder.point"}},
        {"path to nothing", SceneWithPanel(R"({"name": "Panel", "components": [{"type": "Holder", "target": "Root/Nowhere"}]})"),
         {scene, "'Root/Panel'", "Holder.target", "'Root/Nowhere'"}},
        {"path to an object without the component",
         SceneWithPanel(R"({"name": "Panel", "components": [{"type": "Holder", "graphic": "Root"}]})"),
         {scene, "'Root/Panel'", "Holder.graphic", "'Root'"}},
        {"binding to a missing method",
         SceneWithPanel(R"({"name": "Panel", "components": [{"type": "Button", "onClick": [{"target": "Root/Panel", "method": "Nope"}]}]})"),
         {scene, "'Root/Panel'", "Button.onClick", "'Nope'"}},
        {"missing sprite", SceneWithPanel(R"({"name": "Panel", "components": [{"type": "Image", "sprite": "Texture/none"}]})"),
         {scene, "'Root/Panel'", "Image.sprite", "'Texture/none'"}},
        {"missing template", SceneWithPanel(R"({"name": "Panel", "components": [{"type": "Holder", "entry": "Prefab/None"}]})"),
         {scene, "'Root/Panel'", "Holder.entry", "'Prefab/None'"}},
        {"template object that is not there",
         SceneWithPanel(R"({"name": "Panel", "components": [{"type": "Holder", "entry": {"object": "Root/Row"}}]})"),
         {scene, "'Root/Panel'", "'Root/Row'"}},
        {"unknown rect key", SceneWithPanel(R"({"name": "Panel", "rect": {"position": [0, 0]}})"), {scene, "'Root/Panel'", "'position'"}},
        {"unknown anchor preset", SceneWithPanel(R"({"name": "Panel", "rect": {"anchors": "middle"}})"), {scene, "'Root/Panel'", "'middle'"}},
        {"unknown object key", SceneWithPanel(R"({"name": "Panel", "visible": true})"), {scene, "'Root/Panel'", "'visible'"}},
        {"object without a name", SceneWithPanel(R"({"components": []})"), {scene, "'Root'", "name"}},
        {"active that is no flag", SceneWithPanel(R"({"name": "Panel", "active": 1})"), {scene, "'Root/Panel'", "active"}},
        {"mistake inside a template file", SceneWithPanel(R"({"name": "Panel", "template": "Prefab/BadEntry"})"),
         {"BadEntry.json", "'Root/Panel/Icon'", "'Imag'"}},
        {"not JSON", "{\"name\": \"Broken\",\n \"objects\": [\n  {\"name\": \"Root\",,}]}", {scene + ": line 3, column 19:", "syntax error"}},
        {"no object list", R"({"name": "Broken", "objects": {}})", {scene, "objects"}},
    };
    for (const Case& c : cases) {
        assets_.Scene("Broken", c.file);
        // ADD_FAILURE records the failure and goes on, so one case that loads does not hide the
        // rest. Only LoadError is caught; an exception of another type ends the test as failed.
        try {
            rt_.LoadSceneNow("Broken");
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const engine::LoadError& e) {
            // The parts are looked for separately, so the wording around them and their order in
            // the message may change without breaking the test.
            for (const auto& part : c.message) EXPECT_THAT(e.what(), HasSubstr(part)) << c.what;
        }
    }
}

TEST_F(SceneFileTest, ReferencesByPathResolveToTheObjectsAndComponentsNamed) {
    // Three forms of path are used: a plain one starts at the scene's roots, "./" at the object
    // that holds the reference, and "../" at that object's parent. "Later/Deep" comes after its
    // user in the file, so references can be resolved only when the whole tree has been built.
    LoadScene(R"({"name": "Test", "objects": [
      {"name": "Canvas", "children": [
        {"name": "Panel", "components": [{"type": "Holder",
            "target": "Later/Deep", "graphic": "./Icon", "list": ["../Other", "Canvas/Panel/Icon", "Canvas"]}],
         "children": [{"name": "Icon", "components": [{"type": "Image"}]}]},
        {"name": "Other"}]},
      {"name": "Later", "children": [{"name": "Deep"}]}]})");
    const Holder* h = Find("Canvas/Panel")->GetComponent<Holder>();
    EXPECT_EQ(h->target.get(), Find("Later/Deep")) << "a root later in the file";
    // The field is declared as a Graphic and the path names only the object, so the lookup must
    // find the Image there through its base class.
    EXPECT_EQ(h->graphic.get(), Find("Canvas/Panel/Icon")->GetComponent<engine::Image>());
    // An ASSERT, because the lines below index the list and a shorter one would be read past its
    // end.
    ASSERT_EQ(h->list.size(), 3u);
    EXPECT_EQ(h->list[0].get(), Find("Canvas/Other"));
    EXPECT_EQ(h->list[1].get(), Find("Canvas/Panel/Icon"));
    EXPECT_EQ(h->list[2].get(), Find("Canvas"));
}

TEST_F(SceneFileTest, ValuesOfEveryKindAreRead) {
    // Has to be written before the load, since a sprite that cannot be found is a load error. The
    // stub holds only a header, which is enough for the size.
    assets_.Png("Texture/ui/panel", 64, 32);
    LoadScene(R"({"name": "Test", "objects": [{"name": "Root", "components": [
      {"type": "Holder", "number": -7, "amount": 2.5, "flag": true, "word": "线索", "tint": "#ff800040",
       "point": [3, -4], "sprite": "Texture/ui/panel"},
      {"type": "Text", "text": "Hello", "fontSize": 30, "alignment": "middle-right", "color": [0, 0.5, 1], "enabled": false}]}]})");
    const Holder* h = Find("Root")->GetComponent<Holder>();
    EXPECT_EQ(h->number, -7);
    EXPECT_EQ(h->amount, 2.5f);
    EXPECT_TRUE(h->flag);
    EXPECT_EQ(h->word, "线索");
    // The digits of "#ff800040" are read in pairs as red, green, blue and alpha, so green is hex
    // 80 = 128 and alpha is hex 40 = 64, each over 255.
    EXPECT_NEAR(h->tint.g, 128 / 255.f, 1e-6);
    EXPECT_NEAR(h->tint.a, 64 / 255.f, 1e-6);
    EXPECT_EQ(h->point, engine::Vec2(3, -4));
    ASSERT_TRUE(h->sprite);
    // The picture is 64 x 32 pixels, and half of that in units is 32 x 16.
    EXPECT_EQ(h->sprite->Size(), engine::Vec2(32, 16)) << "two pixels per unit";
    const auto* t = Find("Root")->GetComponent<engine::Text>();
    EXPECT_EQ(t->GetText(), "Hello");
    EXPECT_EQ(t->alignment, engine::Text::Align::MiddleRight);
    // Three numbers give red, green and blue as they stand, and the missing alpha is taken as 1.
    EXPECT_EQ(t->color, (engine::Color{0, 0.5f, 1, 1}));
    // "enabled" is written among the component's fields but sets the component's own switch.
    EXPECT_FALSE(t->Enabled());
}

TEST_F(SceneFileTest, ClickBindingsCallTheNamedMethod) {
    LoadScene(R"({"name": "Test", "objects": [
      {"name": "Ok", "rect": {"pos": [100, 100], "size": [50, 50]},
       "components": [{"type": "Image"}, {"type": "Button", "onClick": [
         {"target": "Handler", "method": "Ping"}, {"target": "Other", "method": "Button.Click"}]}]},
      {"name": "Other", "components": [{"type": "Button", "onClick": [{"target": "Handler", "method": "Holder.Say"}]}]},
      {"name": "Handler", "components": [{"type": "Holder"}]}]})");
    // The tap hits the centre of Ok. Its bindings run in the order written: Ping goes straight to
    // Handler, then Button.Click on Other fires that button's own binding to Holder.Say. That
    // binding gives no argument, so the last journal entry ends in an empty text.
    Tap({100, 100});
    EXPECT_THAT(Journal(), ElementsAre("Ping:Handler", "Say:Handler:"));

    // A binding to an object that is gone does nothing.
    Journal().clear();
    // Both chains end at Handler, the direct one and the one through Other, so an empty journal
    // covers both. A frame runs first so that the destruction has been carried out before the
    // click.
    rt_.Destroy(Find("Handler"));
    Frames(1);
    Find("Ok")->GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(Journal().empty());

    // The host calls methods by name too, with a text.
    Object* other = NewRoot("Receiver");
    // Builds the component from its registered type, found by name. The result of Find is
    // dereferenced at once, so the type must be registered by then; the fixture's constructor does
    // that.
    other->AddComponent(engine::ComponentRegistry::Instance().Create(*engine::ComponentRegistry::Instance().Find("Holder")));
    EXPECT_TRUE(engine::ComponentRegistry::CallMethod(*other, "Say", "hello"));
    // An unknown name is answered with false and no exception, unlike a binding in a file, where
    // it stops the load. The journal below shows that nothing was called.
    EXPECT_FALSE(engine::ComponentRegistry::CallMethod(*other, "Nope", ""));
    EXPECT_THAT(Journal(), ElementsAre("Say:Receiver:hello"));
}

TEST_F(SceneFileTest, TemplatesByResourceNameAndBySceneObjectMakeIndependentCopies) {
    // In a template file a plain path such as "Label" starts below the template's own root, where
    // a plain path in a scene file starts at the scene's roots.
    assets_.Resource("Prefab/Entry.json", R"({"name": "Entry", "rect": {"pos": [0, -40], "size": [200, 60]},
        "components": [{"type": "Holder", "target": "Label", "word": "from the file"}],
        "children": [{"name": "Label", "components": [{"type": "Text", "text": "Entry"}]}]})");
    // Row serves both as an object of the scene and as Picker's template, and its "./Cell" is
    // relative so that each copy can resolve it within itself. Override gives only a position and
    // one more component and has to get the rest from the template.
    LoadScene(R"({"name": "Test", "objects": [
      {"name": "Lists", "components": [{"type": "Holder", "entry": "Prefab/Entry"}],
       "children": [
         {"name": "FromFile"}, {"name": "FromScene"},
         {"name": "Row", "active": false, "rect": {"size": [300, 20]},
          "components": [{"type": "Holder", "target": "./Cell", "word": "from the scene"}],
          "children": [{"name": "Cell"}]},
         {"name": "Override", "template": "Prefab/Entry", "rect": {"pos": [5, 5]},
          "components": [{"type": "Probe"}]}]},
      {"name": "Picker", "components": [{"type": "Holder", "entry": {"object": "Lists/Row"}}]}]})");
    const Holder* lists = Find("Lists")->GetComponent<Holder>();
    const Holder* picker = Find("Picker")->GetComponent<Holder>();
    // Both templates are dereferenced below, so a null one must end the test here.
    ASSERT_TRUE(lists->entry);
    ASSERT_TRUE(picker->entry);

    Object* fromFile = Find("Lists/FromFile");
    // Two copies go under one parent to show that they share nothing. Both are called "Entry", so
    // a path could not tell them apart; the returned pointers are used instead.
    Object* a = rt_.Instantiate(*lists->entry, fromFile);
    Object* b = rt_.Instantiate(*lists->entry, fromFile);
    EXPECT_EQ(fromFile->ChildCount(), 2u);
    EXPECT_EQ(a->Name(), "Entry");
    EXPECT_EQ(a->Rect().LocalPosition(), engine::Vec2(0, -40)) << "the copy keeps the template's local layout";
    EXPECT_EQ(a->GetComponent<Holder>()->target.get(), a->Find("Label")) << "references inside a copy lead to its own objects";
    EXPECT_EQ(b->GetComponent<Holder>()->target.get(), b->Find("Label"));
    // Changes the text in one copy only; the other must still hold the template's text, which it
    // would not if both led to one Text component.
    a->Find("Label")->GetComponent<engine::Text>()->SetText("changed");
    EXPECT_EQ(b->Find("Label")->GetComponent<engine::Text>()->GetText(), "Entry");

    Object* row = rt_.Instantiate(*picker->entry, Find("Lists/FromScene"));
    EXPECT_FALSE(row->ActiveSelf()) << "a copy of an object that is off is off";
    EXPECT_EQ(row->GetComponent<Holder>()->word, "from the scene");
    // The reference must lead to the copy's own Cell and not to the one below Lists/Row, which the
    // template was taken from.
    EXPECT_EQ(row->GetComponent<Holder>()->target.get(), row->Find("Cell"));
    EXPECT_EQ(row->Rect().Size(), engine::Vec2(300, 20));

    // A template used in place in the file, with the file's own changes on top.
    Object* over = Find("Lists/Override");
    // The file's "rect" is merged key by key: "pos" replaces (0, -40), while the size of 200 x 60,
    // which the file leaves out, stays. The added Probe likewise joins the template's Holder
    // without replacing it.
    EXPECT_EQ(over->Rect().anchoredPosition, engine::Vec2(5, 5));
    EXPECT_EQ(over->Rect().Size(), engine::Vec2(200, 60));
    EXPECT_EQ(over->GetComponent<Holder>()->target.get(), over->Find("Label"));
    EXPECT_NE(over->GetComponent<ptest::Probe>(), nullptr);
}

// ---- includes -------------------------------------------------------------------------------

TEST_F(SceneFileTest, AnIncludedFileReadsAsIfItsObjectWereWrittenInPlace) {
    // An include name starts at the Scenes folder and has no extension, even inside another
    // included file: Panel.json writes "Main/Parts/Footer", not "Parts/Footer". Paths to objects
    // are those of the finished scene, so "Canvas/Other/Thing" names an object that Panel.json
    // does not hold.
    assets_.Write("Scenes/Main/Panel.json", R"({"name": "Panel", "components": [{"type": "Holder",
        "target": "Canvas/Other/Thing", "graphic": "./Icon", "list": ["../Other", "Title"], "entry": {"object": "Canvas/Other/Row"},
        "onFire": [{"target": "Canvas/Other/Thing", "method": "Ping"}]}],
      "children": [{"name": "Icon", "components": [{"type": "Image"}]}, {"include": "Main/Parts/Footer"}]})");
    assets_.Write("Scenes/Main/Parts/Footer.json", R"({"name": "Footer", "components": [{"type": "Holder", "target": "Canvas/Panel/Icon"}]})");
    assets_.Write("Scenes/Main/Other.json", R"({"name": "Other", "children": [
        {"name": "Thing", "components": [{"type": "Holder"}]}, {"name": "Row", "children": [{"name": "Cell"}]}]})");
    assets_.Write("Scenes/Main/Title.json", R"({"name": "Title", "sortOrder": 5})");
    // Panel is included before Other and Title and refers to both, so references have to wait
    // until every include has been put in place.
    LoadScene(R"({"name": "Test", "objects": [
      {"name": "Canvas", "children": [{"name": "Backdrop"}, {"include": "Main/Panel"}, {"include": "Main/Other"}]},
      {"include": "Main/Title"}]})");

    Object* canvas = Find("Canvas");
    // Checked with ASSERT because the next line takes a child by index. Backdrop is child 0, so
    // Panel at 1 shows that an include keeps its place among written siblings.
    ASSERT_EQ(canvas->ChildCount(), 3u);
    EXPECT_EQ(canvas->Child(1)->Name(), "Panel") << "in the place of its include";
    const Holder* h = Find("Canvas/Panel")->GetComponent<Holder>();
    EXPECT_EQ(h->target.get(), Find("Canvas/Other/Thing")) << "a path into another included file";
    EXPECT_EQ(h->graphic.get(), Find("Canvas/Panel/Icon")->GetComponent<engine::Image>());
    ASSERT_EQ(h->list.size(), 2u);
    EXPECT_EQ(h->list[0].get(), Find("Canvas/Other"));
    EXPECT_EQ(h->list[1].get(), Find("Title")) << "a root that a file holds";
    EXPECT_EQ(Find("Title")->SortOrder(), 5);
    EXPECT_EQ(Find("Canvas/Panel/Footer")->GetComponent<Holder>()->target.get(), Find("Canvas/Panel/Icon")) << "an include in an include";
    // Fires the event directly, with no button between, so that only the binding read from the
    // included file is tested.
    h->onFire.Invoke();
    EXPECT_THAT(Journal(), ElementsAre("Ping:Thing"));
    // Row belongs to Other.json while the field naming it is in Panel.json; the copy must bring
    // its child Cell along.
    Object* copy = rt_.Instantiate(*h->entry, canvas);
    EXPECT_NE(copy->Find("Cell"), nullptr) << "a template from an object of an included file";
}

TEST_F(SceneFileTest, IncludeMistakesNameTheFileAndTheObject) {
    // Loop and Back include each other. The mistake is reported where the circle closes: in
    // Back.json, at 'Canvas/Loop/Back', with Loop.json named as the file that is already open.
    assets_.Write("Scenes/Main/Loop.json", R"({"name": "Loop", "children": [{"include": "Main/Back"}]})");
    assets_.Write("Scenes/Main/Back.json", R"({"name": "Back", "children": [{"include": "Main/Loop"}]})");
    assets_.Write("Scenes/Main/Self.json", R"({"include": "Main/Self"})");
    assets_.Write("Scenes/Main/BadType.json", R"({"name": "BadType", "children": [{"name": "Icon", "components": [{"type": "Imag"}]}]})");
    assets_.Write("Scenes/Main/BadPath.json", R"({"name": "BadPath", "components": [{"type": "Holder", "target": "Canvas/Nowhere"}]})");
    assets_.Write("Scenes/Main/NotJson.json", "{\"name\": \"NotJson\",,}");
    assets_.Write("Scenes/Main/List.json", R"([{"name": "A"}])");
    // Holds two mistakes, and the expected message is the one about List.json. So includes are
    // expanded before names are checked, and the expansion has to cope with a name that is no
    // text.
    assets_.Write("Scenes/Main/Nameless.json", R"({"name": 5, "children": [{"include": "Main/List"}]})");
    // This file really exists one level above Scenes, so the cases that point at it are refused
    // for their path and not because nothing is there.
    assets_.Write("Outside.json", R"({"name": "Outside"})");
    // The file it includes has a mistake of its own, yet the message must be about including from
    // a template, so the refusal comes before that file's contents matter.
    assets_.Resource("Prefab/Includes.json", R"({"name": "Entry", "children": [{"include": "Main/BadType"}]})");
    struct Case {
        const char* what;
        std::string child;  // an entry of Canvas's children
        std::vector<std::string> message;
    };
    const std::string scene = "Scenes/Broken.scene.json";
    // A path is judged by where it ends: "Main/../../Outside" enters Main, returns to Scenes and
    // then leaves it, so looking only at its start would not do. A mistake in the include entry
    // itself names the scene file and 'Canvas', while one inside an included file names that file.
    const Case cases[] = {
        {"no such file", R"({"include": "Main/Nope"})", {scene, "'Canvas'", "'Main/Nope'", "Scenes/Main/Nope.json"}},
        {"a cycle through two files", R"({"include": "Main/Loop"})", {"Scenes/Main/Back.json", "'Canvas/Loop/Back'", "cycle", "Scenes/Main/Loop.json"}},
        {"a file that includes itself", R"({"include": "Main/Self"})", {"Scenes/Main/Self.json", "cycle"}},
        {"up and out of the folder", R"({"include": "../Outside"})", {scene, "'Canvas'", "leave the Scenes folder"}},
        {"out through a deeper path", R"({"include": "Main/../../Outside"})", {scene, "leave the Scenes folder"}},
        {"an absolute path", R"({"include": "/etc/hostname"})", {scene, "leave the Scenes folder"}},
        {"a mistake in the included file", R"({"include": "Main/BadType"})", {"Scenes/Main/BadType.json", "'Canvas/BadType/Icon'", "'Imag'"}},
        {"a path to nothing in the included file", R"({"include": "Main/BadPath"})",
         {"Scenes/Main/BadPath.json", "'Canvas/BadPath'", "'Canvas/Nowhere'"}},
        {"an included file that is no JSON", R"({"include": "Main/NotJson"})", {"Scenes/Main/NotJson.json", "line 1"}},
        {"an included file that is no object", R"({"include": "Main/List"})", {"Scenes/Main/List.json", "one object"}},
        {"an included object whose name is no text", R"({"include": "Main/Nameless"})", {"Scenes/Main/List.json", "one object"}},
        {"more than the name", R"({"include": "Main/BadType", "active": false})", {scene, "'Canvas'", "nothing else"}},
        {"a name that is no text", R"({"include": 3})", {scene, "'Canvas'"}},
        {"an include in a template", R"({"name": "Row", "template": "Prefab/Includes"})", {"Includes", "only scene files include"}},
    };
    for (const Case& c : cases) {
        // The name on disk and the scene's own name stay "Broken" for each case, so each pass
        // overwrites the file of the one before.
        assets_.Scene("Broken", R"({"name": "Broken", "objects": [{"name": "Canvas", "children": [)" + c.child + "]}]}");
        try {
            rt_.LoadSceneNow("Broken");
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const engine::LoadError& e) {
            for (const auto& part : c.message) EXPECT_THAT(e.what(), HasSubstr(part)) << c.what;
        }
    }
}

TEST(ResourceNames, NamesThatCouldLeaveTheFolderAreRefused) {
    struct Case {
        const char* name;
        bool safe;
    };
    // Two dots are refused only as a whole path part, so "a..b/c" and "..hidden" pass, while
    // "Texture/.." is refused although it would end in the resource folder itself. Backslashes and
    // drive letters are refused on every platform, not just where they have a meaning.
    const Case cases[] = {
        {"Texture/case/1", true}, {"Json/StageNum/StageConfig", true}, {"Japanese.txt", true}, {"a..b/c", true},
        {"..hidden", true},       {"", false},                         {"..", false},          {"../Scenes/x", false},
        {"Texture/../../x", false}, {"Texture/..", false},             {"Texture\\case", false}, {"C:/Windows/x", false},
        {"C:x", false},           {"/etc/passwd", false},              {"//server/share", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Resources::IsSafeName(c.name), c.safe) << "'" << c.name << "'";
    // The length is given because a plain literal would end at the zero byte and be tested as
    // "Texture/a". The count is 9 characters, the zero byte and "b", which makes 11.
    EXPECT_FALSE(Resources::IsSafeName(std::string_view("Texture/a\0b", 11)));
}

TEST_F(SceneFileTest, LocateFindsFilesBelowResourcesAndRefusesUnsafeNamesWithALogLine) {
    // Lies beside the Resources folder and does exist, so an empty result for "../Secret" comes
    // from the name and not from a missing file.
    assets_.Write("Secret.txt", "outside");
    assets_.Resource("Chinese.txt", "key=值");
    assets_.Resource("Json/StageNum/StageConfig.json", "{}");
    auto& res = rt_.GetResources();

    // The name has no extension here, so the lookup has to try those that text files may have; the
    // next check gives the full name and must reach the same file.
    EXPECT_EQ(res.LoadText("Chinese"), "key=值");
    EXPECT_EQ(res.LoadText("Chinese.txt"), "key=值") << "a name with its own extension";
    EXPECT_EQ(res.LoadText("Json/StageNum/StageConfig"), "{}");
    EXPECT_EQ(res.LoadText("Missing"), std::nullopt);
    EXPECT_TRUE(ptest::ErrorLines().empty()) << "a missing resource is no error of the name";

    for (const char* name : {"../Secret", "/etc/hostname", "..\\Secret"}) {
        // Cleared for each name because the count below is exact: LoadText and Locate each log one
        // line, which makes two.
        engine::Log::Clear();
        EXPECT_EQ(res.LoadText(name), std::nullopt) << name;
        EXPECT_EQ(res.Locate(name, {".txt"}), std::nullopt) << name;
        ASSERT_EQ(ptest::ErrorLines().size(), 2u) << name;
        EXPECT_THAT(ptest::ErrorLines()[0], HasSubstr(name));
    }
    // Templates and sprites report a refused name with a null pointer, where text gives an empty
    // optional.
    EXPECT_EQ(res.LoadTemplate("../Scenes/Test"), nullptr);
    EXPECT_EQ(res.LoadSprite("../Secret"), nullptr);
}

TEST_F(SceneFileTest, AStreamingAssetsRequestCompletesInTheNextFrameAndReadsOnlyInsideItsFolder) {
    // Has no extension, and the request below asks for it just so: a request takes the path as it
    // is written, unlike a resource name.
    assets_.Write("StreamingAssets/English", "Start=Start\n");
    assets_.Write("StreamingAssets/Lang/Russian.txt", "Start=Старт\n");
    assets_.Write("Secret.txt", "outside");
    auto& web = rt_.GetWebRequests();
    const std::string folder = web.FolderPath();
    EXPECT_EQ(fs::path(folder), assets_.Dir() / "StreamingAssets");
    struct Case {
        const char* what;
        std::string url;
        bool ok;
        // Holds the whole expected text when `ok` is true, and otherwise a part of the error
        // message.
        std::string textOrError;
    };
    // The folder itself counts as outside, since a request must name something below it. The path
    // with "/../" begins with the folder's own path but leads out again, so comparing the
    // beginnings of the two texts would not be enough.
    const Case cases[] = {
        {"a file of the folder", folder + "/English", true, "Start=Start\n"},
        {"one in a subfolder, as file://", "file://" + folder + "/Lang/Russian.txt", true, "Start=Старт\n"},
        {"a missing file", folder + "/Japanese.txt", false, "no such file"},
        {"a path out of the folder", folder + "/../Secret.txt", false, "outside the streaming-assets folder"},
        {"another absolute path", "/etc/hostname", false, "outside the streaming-assets folder"},
        {"the folder itself", folder, false, "outside the streaming-assets folder"},
        {"another scheme", "https://example.com/English", false, "only files of the streaming-assets folder"},
    };
    for (const Case& c : cases) {
        auto request = web.Get(c.url);
        // Holds for refused addresses as well: the refusal shows only with the next frame, so a
        // caller waits in the same way whatever the outcome.
        EXPECT_FALSE(request->IsDone()) << c.what;
        Frames(1);
        // The result is read only after this ASSERT, since text and error mean nothing before the
        // request is done.
        ASSERT_TRUE(request->IsDone()) << c.what << ": done in the next frame";
        EXPECT_EQ(request->Succeeded(), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(request->Text(), c.textOrError) << c.what;
            EXPECT_EQ(request->Error(), "") << c.what;
        } else {
            EXPECT_EQ(request->Text(), "") << c.what;
            EXPECT_THAT(request->Error(), HasSubstr(c.textOrError)) << c.what;
            EXPECT_THAT(request->Error(), HasSubstr(c.url)) << c.what;
        }
    }

    // Sent from a routine in a frame, it is done in the routine step of the next one.
    struct Reader : engine::Component {
        std::shared_ptr<engine::WebRequest> request;
        // Stays -1 until the routine gets past its wait, so a request that never completes cannot
        // match a frame number.
        long long doneIn = -1;
        // The address is taken by value so that the coroutine keeps its own copy; the argument is
        // a temporary that is gone once the statement starting the routine ends.
        engine::Routine Read(std::string url) {
            request = engine::Runtime::Current().GetWebRequests().Get(url);
            // The condition reads the request through `this`, so the component must live for as
            // long as the routine waits.
            co_await engine::WaitUntil([this] { return request->IsDone(); });
            doneIn = engine::Runtime::Current().GetClock().Frame();
        }
    };
    Frames(1);
    auto* reader = NewRoot("Reader")->AddComponent<Reader>();
    const long long sentIn = rt_.GetClock().Frame();
    reader->StartRoutine(reader->Read(folder + "/English"));
    // One frame would be enough. Running three lets a late completion show up as a larger frame
    // number and not just as -1.
    Frames(3);
    EXPECT_EQ(reader->doneIn, sentIn + 1);
    EXPECT_EQ(reader->request->Text(), "Start=Start\n");
}

}  // namespace
