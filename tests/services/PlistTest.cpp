/*
 * Checks how eng::parsePlist and eng::loadPlistFile turn XML property lists into a PlistValue
 * tree, and how that tree answers lookups and conversions that do not fit. Tests hand literal text
 * to the parser, or write it to a temporary directory and load it by path. A refusal shows up as a
 * None value and, where a TraceCapture is examined, as a log line, so the capture has to exist
 * before the call it observes. Larger tables compare results as short text built by describe.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include <cmath>
#include <limits>
#include <string>

#include "ServiceTestUtil.h"
#include "engine/platform/Plist.h"

using eng::PlistValue;
using Type = eng::PlistValue::Type;

namespace {

// Shared by several tests that rely on its exact contents: three keys, three names and three
// codes. The indentation between elements must not show up as extra values.
const char* kLanguageNames = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>Name</key>
	<array>
		<string>Andorra</string>
		<string>Afrikaans</string>
		<string>العربية</string>
	</array>
	<key>LanguageCode</key>
	<array><string>ad</string><string>af</string><string>ar</string></array>
	<key>Count</key>
	<integer>3</integer>
</dict>
</plist>
)";

TEST(Plist, ReadsDictionariesAndArraysInFileOrder) {
    PlistValue v = eng::parsePlist(kLanguageNames);
    ASSERT_TRUE(v.isDict());
    // The file order differs from the sorted order (Count, LanguageCode, Name), so a reader that
    // stored its keys sorted would fail here.
    EXPECT_EQ(v.keys(), (std::vector<std::string>{"Name", "LanguageCode", "Count"}));
    EXPECT_EQ(v.size(), 3u);
    ASSERT_TRUE(v["Name"].isArray());
    EXPECT_EQ(v["Name"].size(), 3u);
    EXPECT_EQ(v["Name"][2].asString(), "العربية");
    EXPECT_EQ(v["LanguageCode"][0].asString(), "ad");
    EXPECT_EQ(v["Count"].asInt(), 3);
    EXPECT_EQ(v["Name"].array().size(), 3u);
}

TEST(Plist, MissingKeysAndIndexesReadAsNone) {
    PlistValue v = eng::parsePlist(kLanguageNames);
    EXPECT_TRUE(v["Nope"].isNone());
    EXPECT_TRUE(v["Name"][3].isNone());
    // This is the largest size_t. A bounds check written as index + 1 <= size would wrap to 0 and
    // let it through.
    EXPECT_TRUE(v["Name"][static_cast<size_t>(-1)].isNone());
    EXPECT_TRUE(v["Count"]["x"].isNone());  // not a dict
    EXPECT_TRUE(v[0].isNone());             // a dict is not an array
    // Looking inside None gives None again, so callers can chain lookups and test only the final
    // result.
    EXPECT_TRUE(v["Nope"]["deeper"][5].isNone());
    EXPECT_EQ(v["Nope"].asString("fallback"), "fallback");
    // On a value of another type, array() and keys() give empty containers, so a loop over them
    // simply runs zero times.
    EXPECT_TRUE(v["Count"].array().empty());
    EXPECT_TRUE(v["Count"].keys().empty());
}

TEST(Plist, ReadsEveryScalarKind) {
    PlistValue v = eng::parsePlist(R"(<plist version="1.0"><array>
        <string>  spaced &amp; escaped  </string>
        <integer> -42 </integer>
        <real>2.5e1</real>
        <true/>
        <false/>
        <data>
          AAEC
          /w==
        </data>
        <date>2024-01-02T03:04:05Z</date>
        <string><![CDATA[a<b]]></string>
        <string/>
        <dict/>
        <array/>
    </array></plist>)");
    ASSERT_TRUE(v.isArray());
    // The checks below address elements by position, so a wrong count ends the test here instead
    // of producing a string of misleading failures.
    ASSERT_EQ(v.size(), 11u);
    EXPECT_EQ(v[0].type(), Type::String);
    EXPECT_EQ(v[0].asString(), "  spaced & escaped  ");
    EXPECT_EQ(v[1].type(), Type::Integer);
    // Spaces around a number are ignored, whereas the string above keeps its own.
    EXPECT_EQ(v[1].asInt(), -42);
    EXPECT_EQ(v[2].type(), Type::Real);
    EXPECT_DOUBLE_EQ(v[2].asDouble(), 25.0);
    EXPECT_EQ(v[3].type(), Type::Bool);
    EXPECT_TRUE(v[3].asBool());
    // The fallback is true, so a false result can only have come from the element itself.
    EXPECT_FALSE(v[4].asBool(true));
    EXPECT_EQ(v[5].type(), Type::Data);
    // The Base64 text is split over two indented lines; the whitespace is skipped and the pieces
    // decode as one run, AAEC giving 00 01 02 and /w== giving FF.
    EXPECT_EQ(v[5].data(), (std::vector<uint8_t>{0x00, 0x01, 0x02, 0xFF}));
    EXPECT_EQ(v[6].type(), Type::Date);
    EXPECT_EQ(v[6].asString(), "2024-01-02T03:04:05Z");
    EXPECT_EQ(v[7].asString(), "a<b");
    EXPECT_EQ(v[8].type(), Type::String);
    // An empty string is a value that is present, so the fallback "x" is not used.
    EXPECT_EQ(v[8].asString("x"), "");
    EXPECT_TRUE(v[9].isDict());
    EXPECT_EQ(v[9].size(), 0u);
    EXPECT_TRUE(v[10].isArray());
}

TEST(Plist, LenientScalarReads) {
    struct Case {
        const char* element;
        // A 7.5 here means no numeric reading exists. Text must be a number as a whole: "12abc"
        // falls back and does not read as 12.
        double asDouble;
        // Fractions are cut toward zero, so -3.75 gives -3 and 4.5 gives 4. A real outside the
        // 64-bit range, such as 1e300, gives the fallback 9.
        int64_t asInt;
        // The fallback is true as well, so only the rows expecting false prove that a conversion
        // took place.
        bool asBool;
        // Strings come back untouched, spaces included, while reals are formatted anew: 0.0 reads
        // as "0" and 1e300 as "1e+300".
        std::string asString;
    };
    // Fallbacks used below: 7.5, 9, true, "fb".
    const Case cases[] = {
        {"<integer>12</integer>", 12, 12, true, "12"},
        {"<integer>0</integer>", 0, 0, false, "0"},
        {"<real>-3.75</real>", -3.75, -3, true, "-3.75"},
        {"<real>0.0</real>", 0, 0, false, "0"},
        {"<true/>", 1, 1, true, "true"},
        {"<false/>", 0, 0, false, "false"},
        {"<string>4.5</string>", 4.5, 4, true, "4.5"},
        {"<string> 17 </string>", 17, 17, true, " 17 "},
        {"<string>0</string>", 0, 0, false, "0"},
        {"<string>abc</string>", 7.5, 9, true, "abc"},
        {"<string>12abc</string>", 7.5, 9, true, "12abc"},
        {"<string>false</string>", 7.5, 9, false, "false"},
        {"<data>AAE=</data>", 7.5, 9, true, "fb"},
        {"<dict/>", 7.5, 9, true, "fb"},
        {"<real>1e300</real>", 1e300, 9, true, "1e+300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        PlistValue v = eng::parsePlist(std::string("<plist>") + c.element + "</plist>");
        // A None value would return every fallback, which is just what the data and dict rows
        // expect, so a refused element has to be ruled out first.
        ASSERT_FALSE(v.isNone());
        EXPECT_DOUBLE_EQ(v.asDouble(7.5), c.asDouble);
        EXPECT_EQ(v.asInt(9), c.asInt);
        EXPECT_EQ(v.asBool(true), c.asBool);
        EXPECT_EQ(v.asString("fb"), c.asString);
    }
}

TEST(Plist, IntegerLimitsAndSpecialReals) {
    // The root here is a bare array with no plist element around it, which the parser accepts.
    PlistValue v = eng::parsePlist(
        "<array><integer>9223372036854775807</integer><integer>-9223372036854775808</integer>"
        "<real>nan</real><real>-inf</real><real>1e999</real></array>");
    ASSERT_TRUE(v.isArray());
    EXPECT_EQ(v[0].asInt(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(v[1].asInt(), std::numeric_limits<int64_t>::min());
    // NaN compares unequal even to itself, so an equality check could not be used.
    EXPECT_TRUE(std::isnan(v[2].asDouble()));
    EXPECT_EQ(v[2].asInt(5), 5);  // not convertible
    EXPECT_EQ(v[3].asDouble(), -std::numeric_limits<double>::infinity());
    // 1e999 is beyond the range of a double and becomes infinity; the file is not refused for it.
    EXPECT_EQ(v[4].asDouble(), std::numeric_limits<double>::infinity());
}

TEST(Plist, RepeatedKeyKeepsTheLaterValueInTheFirstPlace) {
    PlistValue v = eng::parsePlist("<dict><key>a</key><integer>1</integer><key>b</key><true/>"
                                   "<key>a</key><integer>2</integer></dict>");
    // The second "a" replaces the value 1 with 2 but adds no third key and does not move "a"
    // behind "b".
    EXPECT_EQ(v.keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(v["a"].asInt(), 2);
}

TEST(Plist, MalformedInputGivesNoneAndOneLogLine) {
    const char* broken[] = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key><dict><key>b</key><array><string>x</string>",  // truncated
        "<plist><dict><key>only key</key></dict></plist>",
        "<plist><dict><string>value without key</string></dict></plist>",
        "<plist><integer>12x</integer></plist>",
        "<plist><integer>0x</integer></plist>",
        "<plist><real>1.2.3</real></plist>",
        "<plist><data>@@@@</data></plist>",
        "<plist><data>QUJD=QQ==</data></plist>",
        "<plist><string>a<b/></string></plist>",
        "<plist><unknown/></plist>",
        "<plist></plist>",
        "<plist><true/><false/></plist>",
        "<plist><dict><key>k</key><string>x</string></dict></plist><extra/>",
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        // Created afresh for each input so that the count below covers this parse alone.
        svctest::TraceCapture trace;
        PlistValue v = eng::parsePlist(text);
        EXPECT_TRUE(v.isNone());
        auto logs = svctest::matching(trace.lines(), {"\"ev\":\"log\""});
        // Exactly one line is expected even for the truncated input, where several nested elements
        // are left open at once.
        EXPECT_EQ(logs.size(), 1u);
    }
}

TEST(Plist, DeepNestingIsRefusedWithoutCrashing) {
    std::string deep;
    // A parser that recursed once per level without a limit could exhaust the stack on this input.
    for (int i = 0; i < 100000; ++i) deep += "<array>";
    svctest::TraceCapture trace;
    EXPECT_TRUE(eng::parsePlist(deep).isNone());
    std::string closed;
    // These arrays are all closed, so the refusal must come from the depth and not from missing
    // end tags.
    for (int i = 0; i < 1000; ++i) closed += "<array>";
    for (int i = 0; i < 1000; ++i) closed += "</array>";
    EXPECT_TRUE(eng::parsePlist(closed).isNone());
    EXPECT_EQ(svctest::matching(trace.lines(), {"\"ev\":\"log\""}).size(), 2u);
}

TEST(Plist, LoadsFilesAndReportsMissingOnes) {
    svctest::TempDir dir;
    svctest::writeFile(dir.file("LanguageName.plist"), kLanguageNames);
    svctest::writeFile(dir.file("broken.plist"), "<plist><dict><key>x</key>");
    svctest::TraceCapture trace;
    PlistValue v = eng::loadPlistFile(dir.file("LanguageName.plist"));
    EXPECT_EQ(v["LanguageCode"][1].asString(), "af");
    // Has to come before the failing loads below, because the same capture goes on collecting
    // their lines.
    EXPECT_TRUE(trace.lines().empty());

    EXPECT_TRUE(eng::loadPlistFile(dir.file("missing file.plist")).isNone());
    auto logs = svctest::matching(trace.lines(), {"\"ev\":\"log\"", "missing file.plist"});
    EXPECT_EQ(logs.size(), 1u);

    EXPECT_TRUE(eng::loadPlistFile(dir.file("broken.plist")).isNone());
    // The filter on the file name is needed because the capture still holds the line about the
    // missing file.
    EXPECT_EQ(svctest::matching(trace.lines(), {"\"ev\":\"log\"", "broken.plist"}).size(), 1u);
}

TEST(Plist, FuzzCorpusFilesNeverCrash) {
    // The committed corpus holds good and broken files; each must either parse
    // or give None, and the good ones must come out whole.
    std::string corpus = std::string(DZ_TEST_DATA_DIR) + "/../../fuzz/corpus/";
    svctest::TraceCapture trace;
    EXPECT_EQ(eng::loadPlistFile(corpus + "particle.plist")["textureFileName"].asString(), "star.png");
    EXPECT_EQ(eng::loadPlistFile(corpus + "particle.plist")["maxParticles"].asInt(), 120);
    EXPECT_TRUE(eng::loadPlistFile(corpus + "truncated.plist").isNone());
    EXPECT_TRUE(eng::loadPlistFile(corpus + "key_without_value.plist").isNone());
    EXPECT_EQ(eng::loadPlistFile(corpus + "bare_dict.plist")["Dazzle Duo"][1].asString(), "D\xc3\xa9");
}

}  // namespace

namespace {
// A value as a short text: s:"..", i:digits, r:%g, {key=value,...}, None.
std::string describe(const PlistValue& v) {
    switch (v.type()) {
    case PlistValue::Type::String: return "s:\"" + v.asString() + "\"";
    // Goes through asString because asInt cannot represent integers wider than 64 bits signed,
    // which the table below includes.
    case PlistValue::Type::Integer: return "i:" + v.asString();
    case PlistValue::Type::Real: {
        char buf[64];
        // %g keeps six significant digits and still shows the sign of negative zero, so -1e-400
        // appears as "r:-0".
        std::snprintf(buf, sizeof buf, "r:%g", v.asDouble());
        return buf;
    }
    case PlistValue::Type::Dict: {
        std::string out = "{";
        // Recurses into each value and leaves a comma after every entry, the last included, so
        // expected texts end in ",}".
        for (const std::string& k : v.keys()) out += k + "=" + describe(v[k]) + ",";
        return out + "}";
    }
    case PlistValue::Type::None: return "None";
    // Bool, Data, Date and Array all end up here and cannot be told apart, so expected texts
    // should not depend on them.
    default: return "?";
    }
}
}  // namespace

// Cases where this reader once disagreed with Python's plistlib, each with
// what plistlib reads (None where plistlib refuses the file).
TEST(Plist, ReadsFilesAsThePeersDo) {
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
    struct Case { std::string body, want; };
    // Single underscores between digits are dropped, so 1_000 is 1000, but doubled or leading ones
    // refuse the file. Decimal integers may carry a sign or spaces; hexadecimal ones with either
    // are refused. 400 zeros before the 1 make 1e-401, too small for a double, hence 0, while 300
    // zeros make 1e-301, which still fits.
    const Case cases[] = {
        {"<string> </string>", "s:\" \""},
        {"<string>  padded  </string>", "s:\"  padded  \""},
        {"<dict><key>\t</key><integer>1</integer><key>\n</key><integer>2</integer></dict>", "{\t=i:1,\n=i:2,}"},
        {"<integer>18446744073709551615</integer>", "i:18446744073709551615"},
        {"<integer>-99999999999999999999</integer>", "i:-99999999999999999999"},
        {"<integer>-9223372036854775808</integer>", "i:-9223372036854775808"},
        {"<integer>0x7fffffffffffffff</integer>", "i:9223372036854775807"},
        {"<integer>0XFF</integer>", "i:255"},
        {"<integer>0x_ff</integer>", "i:255"},
        {"<integer> 42 </integer>", "i:42"},
        {"<integer>1_000</integer>", "i:1000"},
        {"<integer>007</integer>", "i:7"},
        {"<integer>+5</integer>", "i:5"},
        {"<real>0." + std::string(400, '0') + "1</real>", "r:0"},
        {"<real>0." + std::string(300, '0') + "1</real>", "r:1e-301"},
        {"<real>1e400</real>", "r:inf"},
        {"<real>-1e-400</real>", "r:-0"},
        {"<real> 1_0.5 </real>", "r:10.5"},
        {"<real>-inf</real>", "r:-inf"},
        {"<real>1_e5</real>", "None"},
        {"<integer>1__0</integer>", "None"},
        {"<integer>_1</integer>", "None"},
        {"<integer> 0x10</integer>", "None"},
        {"<integer>-0x10</integer>", "None"},
    };
    for (const Case& c : cases) {
        svctest::TraceCapture quiet;
        // The message is cut to 60 characters because some bodies hold hundreds of zeros.
        EXPECT_EQ(describe(eng::parsePlist(head + c.body + "</plist>")), c.want) << c.body.substr(0, 60);
    }
    // Wide integers stay readable but convert to no 64-bit signed value.
    PlistValue wide = eng::parsePlist(head + "<integer>18446744073709551615</integer></plist>");
    EXPECT_TRUE(wide.isWideInteger());
    // The value is 2^64 - 1, above the signed maximum of 2^63 - 1, so the fallback is returned and
    // nothing wraps.
    EXPECT_EQ(wide.asInt(-1), -1);
    EXPECT_DOUBLE_EQ(wide.asDouble(), 18446744073709551615.0);
}

TEST(Plist, ReadsTheEncodingItsMarkOrDeclarationNames) {
    svctest::TempDir dir;
    // UTF-16 (little-endian, with its byte-order mark).
    std::u16string u16 = u"\ufeff<?xml version=\"1.0\" encoding=\"UTF-16\"?><plist><string>caf\u00e9 \u05e9</string></plist>";
    // Copies the in-memory code units as bytes, two per unit, so the file has the byte order of
    // the machine running the test. The length is passed explicitly because the ASCII characters
    // contain zero bytes.
    svctest::writeFile(dir.file("utf16.plist"), std::string(reinterpret_cast<const char*>(u16.data()), u16.size() * 2));
    EXPECT_EQ(eng::loadPlistFile(dir.file("utf16.plist")).asString(), "caf\u00e9 \u05e9");
    svctest::writeFile(dir.file("latin1.plist"),
                       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist><string>caf\xe9</string></plist>");
    // The single byte E9 in the file must come out as the two UTF-8 bytes C3 A9.
    EXPECT_EQ(eng::loadPlistFile(dir.file("latin1.plist")).asString(), "caf\u00e9");
    // This file has no XML declaration, only the UTF-8 mark in front of the root element.
    svctest::writeFile(dir.file("bom8.plist"), "\xef\xbb\xbf<plist><string>caf\xc3\xa9</string></plist>");
    EXPECT_EQ(eng::loadPlistFile(dir.file("bom8.plist")).asString(), "caf\u00e9");
}

// 100,000 keys took 34 s when every key was looked for among the earlier ones.
// How long it takes belongs to the benchmark (tools/bench/bench_plist); a
// quadratic reader would take many minutes here, past the test's time limit.
TEST(Plist, ADictionaryOfManyKeysKeepsEveryKeyInOrderAndTheLastValueOfARepeatedOne) {
    std::string text = "<plist><dict>";
    const int n = 100000;
    for (int i = 0; i < n; ++i) text += "<key>k" + std::to_string(i) + "</key><integer>" + std::to_string(i) + "</integer>";
    // Repeats an early key after all the others, so finding it again must not depend on it being
    // recent.
    text += "<key>k7</key><integer>-7</integer></dict></plist>";
    PlistValue v = eng::parsePlist(text);
    EXPECT_EQ(v.size(), static_cast<size_t>(n));
    EXPECT_EQ(v["k7"].asInt(), -7);
    // The last key is still k99999: the repeated k7 kept its early place and was not appended.
    EXPECT_EQ(v.keys().back(), "k" + std::to_string(n - 1));
}
