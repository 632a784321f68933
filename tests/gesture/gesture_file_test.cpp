/*
 * Checks that gesture drawings survive the way to XML and back, and that bad input is refused with
 * a message. The writer is held to exact bytes, and the reader is tried both on the writer's
 * output and on hand-written XML. Tests that touch the disk use a fixture with a folder of its
 * own, while the others work on strings in memory. The last tests cover how a gesture name becomes
 * a file name stem.
 */
#include "gesture/gesture_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "engine/platform/data_folder.h"
#include "gesture/recognizer.h"
#include "tests/gesture/drawings.h"

namespace Arcwyn::Gestures {
namespace {

namespace fs = std::filesystem;

// A failed read is recorded with the path but does not stop the test, which then compares whatever
// is in the string.
std::string ReadBytes(const std::string& path) {
    std::string out;
    EXPECT_TRUE(engine::ReadFile(path, out)) << path;
    return out;
}

class GestureFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time in separate
        // processes out of each other's folder, which matters because TearDown deletes the whole
        // tree.
        dir_ = fs::temp_directory_path() / ("arcwyn_gesture_file_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string PathIn(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

// For text that should parse. A failure is recorded here with the parser's message, but the empty
// optional is still returned, so callers must assert on it before using the drawing.
std::optional<GestureDrawing> Parse(const std::string& text) {
    std::string error;
    std::optional<GestureDrawing> d = ParseGestureText(text, &error);
    EXPECT_TRUE(d.has_value()) << error << "\n" << text;
    return d;
}

// The name and the body go in as they are, without escaping, so a caller that wants a special
// character must pass it already in XML form, such as &amp;amp; for an ampersand.
std::string Wrap(const std::string& body, const std::string& name = "G") {
    return "<?xml version=\"1.0\"?>\n<Gesture Name=\"" + name + "\">" + body + "</Gesture>";
}

// Strokes 0, 0, 2, 2, 0 make three Stroke elements; numbers of every form; a name with the
// characters that need escaping.
const std::vector<Point> kGoldenPoints = {
    {0, 0, 0}, {1.5f, -2.25f, 0}, {1234567, 0.0001f, 2}, {12345678, 0.00001f, 2}, {-0.0f, 1.0f / 3.0f, 0},
};
const char* kGoldenName = "Fire_Ball \"big\" & <hot>~1";

TEST_F(GestureFileTest, WritesTheGoldenBytes) {
    const std::string path = PathIn("golden.xml");
    std::string error;
    ASSERT_TRUE(WriteGestureFile(kGoldenPoints, kGoldenName, path, &error)) << error;
    EXPECT_EQ(ReadBytes(path), ReadBytes(ARCWYN_GESTURE_TEST_DATA "/golden.xml"));
    // Formatting in memory must give the same bytes as the file, which lets other tests check the
    // format without touching the disk.
    EXPECT_EQ(FormatGestureFile(kGoldenPoints, kGoldenName), ReadBytes(path));

    // Writing again replaces the file.
    ASSERT_TRUE(WriteGestureFile(std::vector<Point>{{1, 2, 0}}, "x", path, &error)) << error;
    EXPECT_EQ(ReadBytes(path), FormatGestureFile(std::vector<Point>{{1, 2, 0}}, "x"));
}

TEST_F(GestureFileTest, ReadsBackStrokesRenumberedAndTheNameUnescaped) {
    std::string error;
    const std::optional<GestureDrawing> d = ReadGestureDrawingFile(ARCWYN_GESTURE_TEST_DATA "/golden.xml", &error);
    ASSERT_TRUE(d) << error;
    // Reading turns underscores into spaces and drops the last tilde with all that follows it, so
    // the name comes back changed on purpose: Fire_Ball becomes Fire Ball and ~1 is gone.
    EXPECT_EQ(d->name, "Fire Ball \"big\" & <hot>");
    ASSERT_EQ(d->points.size(), kGoldenPoints.size());
    // A new Stroke element starts wherever the number changes, and the reader counts elements. The
    // raw 0, 0, 2, 2, 0 therefore comes back as 0, 0, 1, 1, 2: the final 0 is a third stroke and
    // does not rejoin the first.
    const int strokes[] = {0, 0, 1, 1, 2};
    for (size_t i = 0; i < d->points.size(); ++i) {
        EXPECT_EQ(d->points[i].strokeId, strokes[i]) << i;
        // The tolerance is relative, since the values run from 0.00001 to 12345678. For a
        // coordinate of zero it is zero too, so that one must come back exactly.
        EXPECT_NEAR(d->points[i].x, kGoldenPoints[i].x, std::fabs(kGoldenPoints[i].x) * 1e-6f) << i;
        EXPECT_NEAR(d->points[i].y, kGoldenPoints[i].y, std::fabs(kGoldenPoints[i].y) * 1e-6f) << i;
    }
}

// Random drawings survive writing and reading: the same strokes (renumbered from 0), the
// coordinates to 7 significant digits, and the same recognizer answer.
TEST_F(GestureFileTest, RandomDrawingsRoundTrip) {
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> scale(-6, 6);
    for (int n = 0; n < 200; ++n) {
        std::vector<Point> raw = testing_drawings::RandomPoints(rng);
        // Factors from one millionth to one million make the writer meet both very small and very
        // large coordinates.
        const float factor = std::pow(10.0f, scale(rng));
        for (Point& p : raw) {
            p.x *= factor;
            p.y *= factor;
            p.strokeId = p.strokeId * 3 + 7;  // numbers other than 0, 1, 2 come back as 0, 1, 2
        }
        const std::string name = "g" + std::to_string(n);
        std::optional<GestureDrawing> back;
        if (n % 20 == 0) {  // some through real files
            const std::string path = PathIn(name + ".xml");
            std::string error;
            ASSERT_TRUE(WriteGestureFile(raw, name, path, &error)) << error;
            back = ReadGestureDrawingFile(path, &error);
            ASSERT_TRUE(back) << error;
        } else {
            back = Parse(FormatGestureFile(raw, name));
            ASSERT_TRUE(back);
        }
        EXPECT_EQ(back->name, name);
        ASSERT_EQ(back->points.size(), raw.size());
        for (size_t i = 0; i < raw.size(); ++i) {
            // Undoes the renumbering above: stroke 2 was written as 2 * 3 + 7 = 13, and (13 - 7) /
            // 3 is 2 again. This equals the reader's count because RandomPoints numbers its
            // strokes from 0 without gaps.
            EXPECT_EQ(back->points[i].strokeId, (raw[i].strokeId - 7) / 3);
            // Rounding to 7 significant digits moves a value by at most 5e-7 of its size, the
            // worst case being a number that starts with 1.000000. The bound leaves a little more
            // for the conversion to float.
            EXPECT_NEAR(back->points[i].x, raw[i].x, std::fabs(raw[i].x) * 6e-7f);
            EXPECT_NEAR(back->points[i].y, raw[i].y, std::fabs(raw[i].y) * 6e-7f);
        }
        const GestureTemplate original(raw, name);
        const GestureTemplate read(back->points, back->name);
        // Templates are scaled to unit size, so one absolute tolerance fits whatever factor the
        // raw points were multiplied by.
        EXPECT_NEAR(CloudDistance(original, read), 0.0f, 1e-6f);
    }
}

TEST(GestureFileReader, NameRules) {
    // Pairs of the attribute as it stands in the XML and the name expected from it. Only the last
    // tilde cuts, so a~b~c keeps a~b, and a tilde at the front leaves the empty name.
    const struct {
        const char* attribute;
        const char* name;
    } cases[] = {
        {"Circle", "Circle"},           {"Vertical_Line~1", "Vertical Line"}, {"a~b~c", "a~b"},
        {"~x", ""},                     {"Fire_Ball", "Fire Ball"},           {"_a_~_", " a "},
        {"a &amp; b", "a & b"},         {"", ""},
    };
    for (const auto& c : cases) {
        const std::optional<GestureDrawing> d = Parse(Wrap("<Point X=\"1\" Y=\"2\"/>", c.attribute));
        ASSERT_TRUE(d);
        EXPECT_EQ(d->name, c.name) << c.attribute;
    }
}

TEST(GestureFileReader, ElementStartsCountInDocumentOrderWhateverTheNesting) {
    const std::string text =
        "<Root>"
        "<Point X=\"1\" Y=\"1\"/>"                              // before any stroke: -1
        "<Gesture Name=\"First\"><Stroke></Stroke>"             // an empty stroke still counts: 0
        "<Stroke><Point X=\"2\" Y=\"2\" T=\"9\" Pressure=\"x\"/></Stroke>"  // 1; other attributes ignored
        "<point X=\"9\" Y=\"9\"/><Other X=\"9\" Y=\"9\"/>"      // names are case-sensitive
        "</Gesture>"
        "<Point X=\"3\" Y=\"3\"><Stroke/><Point X=\" 1,5 \" Y=\"-4e1\"/></Point>"  // nested: still in order
        "<Gesture Name=\"Second\"/>"                            // a later Gesture renames
        "<!-- <Point X=\"7\" Y=\"7\"/> --><![CDATA[<Point X=\"8\" Y=\"8\"/>]]>"
        "</Root>";
    const std::optional<GestureDrawing> d = Parse(text);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->name, "Second");
    // The third Point starts before the Stroke nested in it, so it still belongs to stroke 1, and
    // the Point after that Stroke gets 2. The comma in 1,5 is skipped rather than read as a
    // decimal point, which gives 15, and the spaces around it are ignored. Points in the comment
    // and the CDATA section add nothing.
    const std::vector<Point> expected = {{1, 1, -1}, {2, 2, 1}, {3, 3, 1}, {15, -40, 2}};
    EXPECT_EQ(d->points, expected);
}

TEST(GestureFileReader, NoGestureElementMeansTheEmptyName) {
    const std::optional<GestureDrawing> d = Parse("<Points><Point X=\"1\" Y=\"2\"/></Points>");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->name, "");
    // A template with the empty name is never the answer.
    const TrainingSet set = {GestureTemplate(d->points, d->name)};
    EXPECT_EQ(Classify(set[0], set).name, "No match");
}

// Widens each character to two bytes behind a byte order mark. The added byte is zero, which is
// right for ASCII only: A becomes 41 00 in little-endian order and 00 41 in big-endian order.
std::string Utf16(const std::string& ascii, bool little_endian) {
    std::string out = little_endian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char c : ascii) {
        if (little_endian) {
            out += c;
            out += '\0';
        } else {
            out += '\0';
            out += c;
        }
    }
    return out;
}

TEST(GestureFileReader, AByteOrderMarkSelectsTheEncoding) {
    // The declaration says utf-8 in all four texts, even the UTF-16 ones, so those parse only if
    // the mark wins over the declaration.
    const std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Gesture Name=\"Heart~2\"><Stroke>"
                             "<Point X=\"1.5\" Y=\"2\"/></Stroke></Gesture>";
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"plain UTF-8", body},
        {"UTF-8 mark", "\xEF\xBB\xBF" + body},
        {"UTF-16 LE", Utf16(body, true)},
        {"UTF-16 BE", Utf16(body, false)},
    };
    for (const auto& [label, text] : texts) {
        std::string error;
        const std::optional<GestureDrawing> d = ParseGestureText(text, &error);
        ASSERT_TRUE(d) << label << ": " << error;
        EXPECT_EQ(d->name, "Heart") << label;
        EXPECT_EQ(d->points, (std::vector<Point>{{1.5f, 2, 0}})) << label;
    }
    // A non-ASCII name in UTF-8 comes through unchanged.
    const std::optional<GestureDrawing> d = Parse("\xEF\xBB\xBF" + Wrap("<Point X=\"0\" Y=\"0\"/>", "Fl\xC3\xA4mme"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->name, "Fl\xC3\xA4mme");
}

TEST(GestureFileReader, EveryFailureIsReportedAndYieldsNothing) {
    // Each message needs to be only a part of the reported error. Points are counted from 1 in
    // document order, so a second Point without X is reported as Point 2.
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"empty text", "", "not well-formed XML"},
        {"not XML", "hello", "not well-formed XML"},
        {"unclosed element", "<Gesture Name=\"a\"><Stroke>", "not well-formed XML"},
        {"mismatched end", "<Gesture Name=\"a\"></Stroke>", "not well-formed XML"},
        {"two roots", "<Gesture Name=\"a\"/><Gesture Name=\"b\"/>", "not well-formed XML"},
        {"text beside the root", "<Gesture Name=\"a\"/>tail", "not well-formed XML"},
        {"attribute twice", "<Gesture Name=\"a\" Name=\"b\"/>", "not well-formed XML"},
        {"unquoted attribute", "<Gesture Name=a/>", "not well-formed XML"},
        {"Gesture without Name", Wrap("<Gesture/>"), "a Gesture element has no Name attribute"},
        {"Point without X", Wrap("<Point X=\"1\" Y=\"1\"/><Point Y=\"1\"/>"), "Point 2 has no X attribute"},
        {"Point without Y", Wrap("<Point X=\"1\"/>"), "Point 1 has no Y attribute"},
        {"X not a number", Wrap("<Point X=\"one\" Y=\"1\"/>"), "Point 1: X \"one\" is not a number"},
        {"Y not a number", Wrap("<Point X=\"1\" Y=\"1.2.3\"/>"), "Point 1: Y \"1.2.3\" is not a number"},
        {"empty X", Wrap("<Point X=\"\" Y=\"1\"/>"), "Point 1: X \"\" is not a number"},
        {"X out of range", Wrap("<Point X=\"1e40\" Y=\"1\"/>"), "is not a number"},
        {"X is NaN", Wrap("<Point X=\"NaN\" Y=\"1\"/>"), "is not a number"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseGestureText(c.text, &error).has_value()) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        // Without this, the check for a message below could pass on the text left by the first
        // call.
        error.clear();
        EXPECT_FALSE(ReadGestureFromText(c.text, &error).has_value()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST_F(GestureFileTest, FileFailuresNameTheFile) {
    std::string error;
    const std::string missing = PathIn("missing.xml");
    EXPECT_FALSE(ReadGestureFromFile(missing, &error));
    // A find from the right that starts at position 0 can match only at the front, so this tests
    // that the error begins with the path.
    EXPECT_EQ(error.rfind(missing + ": cannot open", 0), 0u) << error;

    EXPECT_FALSE(ReadGestureFromFile(dir_.string(), &error));
    EXPECT_EQ(error.rfind(dir_.string() + ":", 0), 0u) << error;

    const std::string broken = PathIn("broken.xml");
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before the file is read.
    std::ofstream(broken) << "<Gesture Name=\"a\"><Point X=\"1\"/></Gesture>";
    EXPECT_FALSE(ReadGestureFromFile(broken, &error));
    EXPECT_EQ(error, broken + ": Point 1 has no Y attribute");

    // A well-formed file builds the template under the read name.
    const std::string good = PathIn("good.xml");
    ASSERT_TRUE(WriteGestureFile(std::vector<Point>{{0, 0, 0}, {1, 0, 0}}, "Fire_Ball~2", good, &error)) << error;
    const std::optional<GestureTemplate> t = ReadGestureFromFile(good, &error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->name(), "Fire Ball");
}

TEST_F(GestureFileTest, WriteFailuresReachTheCaller) {
    std::string error;
    const std::string no_folder = PathIn("no/such/folder/x.xml");
    // The writer does not create folders on the way, so the path with missing parents must fail
    // and be named.
    EXPECT_FALSE(WriteGestureFile(std::vector<Point>{{0, 0, 0}}, "x", no_folder, &error));
    EXPECT_EQ(error.rfind(no_folder + ":", 0), 0u) << error;

    const std::string path = PathIn("x.xml");
    EXPECT_FALSE(WriteGestureFile(std::vector<Point>{}, "x", path, &error));
    EXPECT_NE(error.find("at least one point"), std::string::npos) << error;
    EXPECT_FALSE(WriteGestureFile(std::vector<Point>{{0, 0, 0}, {NAN, 1, 0}}, "x", path, &error));
    EXPECT_NE(error.find("point 2 is not a finite position"), std::string::npos) << error;
    // Both refusals above must come before the file is created, so that bad points leave nothing
    // behind, not even an empty file.
    EXPECT_FALSE(fs::exists(path));
}

// An XML parser turns a literal tab or line break inside an attribute into a space, so the writer
// has to use numeric references for them. The names here hold no underscore or tilde, because the
// reader would change those.
TEST(GestureFile, NamesWithTabsAndLineBreaksReadBackExactly) {
    const std::vector<Point> one = {{1, 2, 0}};
    struct Case {
        std::string name;
        std::string attribute;  // as written
    };
    const std::vector<Case> cases = {
        {"a\tb", "a&#9;b"},
        {"a\nb", "a&#10;b"},
        {"a\rb", "a&#13;b"},
        {"line\r\nbreak", "line&#13;&#10;break"},
        {"\t \"&<\n", "&#9; &quot;&amp;&lt;&#10;"},
    };
    for (const Case& c : cases) {
        const std::string text = FormatGestureFile(one, c.name);
        // Only the name's characters change; every other byte of the file stays as it was.
        EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n<Gesture Name = \"" + c.attribute +
                            "\">\n\t<Stroke>\n\t\t<Point X = \"1\" Y = \"2\" T = \"0\" Pressure = \"0\" />\n\t</Stroke>\n</Gesture>\n");
        const auto back = Parse(text);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->name, c.name);
    }
}

TEST(GestureFile, StemsOfLongNamesFitTheFileNameLimitAndStayApart) {
    // The suffix is 23 bytes: a dash, 18 digits and the extension. The stem may use what the limit
    // leaves after it.
    const size_t suffix = std::string("-133801234567890123.xml").size();
    const size_t room = kMaxFileNameBytes - suffix;
    const std::string fits(room, 'f');
    const std::string euros = [] { std::string s; for (int i = 0; i < 100; ++i) s += "\xE2\x82\xAC"; return s; }();  // 300 bytes
    const std::string longA = std::string(300, 'a');
    // Differs from longA only in its last byte, so cutting alone would give both the same stem.
    // The count of five distinct stems at the end fails if that happens.
    const std::string longB = std::string(299, 'a') + "b";
    EXPECT_EQ(GestureFileStem(fits, suffix), fits);  // what fits is left whole
    std::set<std::string> stems;
    for (const std::string& name : {fits + "x", longA, longB, euros, "a/" + longA}) {
        const std::string stem = GestureFileStem(name, suffix);
        EXPECT_LE(stem.size() + suffix, kMaxFileNameBytes) << name;
        EXPECT_GT(stem.size() + suffix, kMaxFileNameBytes - 20) << name;  // cut, not emptied
        EXPECT_EQ(stem.find('/'), std::string::npos);
        stems.insert(stem);
        // Never half a character: what is kept of the euros is whole euros.
        if (name == euros) {
            // The part before the last underscore is what was kept of the name. Each euro sign
            // takes three bytes, so a length that is not a multiple of three would mean a split
            // character.
            EXPECT_EQ(stem.substr(0, stem.rfind('_')).size() % 3, 0u) << stem;
        }
        EXPECT_EQ(GestureFileStem(name, suffix), stem);  // the same name, the same stem
    }
    EXPECT_EQ(stems.size(), 5u);
}

// Slashes, backslashes and tabs each become an underscore. Dots are replaced only in pairs from
// the left, so three dots give two underscores and a dot, while a single dot may stay.
TEST(GestureFile, GestureFileStemMakesNamesHarmless) {
    const std::pair<const char*, const char*> cases[] = {
        {"Fire Ball", "Fire Ball"}, {"a/b", "a_b"},   {"a\\b", "a_b"},  {"..", "__"},
        {"...", "__."},             {"a..b", "a__b"}, {"tab\there", "tab_here"}, {"", ""},
    };
    for (const auto& [name, stem] : cases) EXPECT_EQ(GestureFileStem(name), stem) << name;
}

}  // namespace
}  // namespace Arcwyn::Gestures
