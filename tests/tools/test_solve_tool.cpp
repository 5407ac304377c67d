/*
 * Runs the built v2e-solve tool as a child process on model files and checks the JSON it prints:
 * the reactions, member points and deflections of a worked example, the error codes of refused and
 * overflowing models, and "NC" in place of reactions that are not computed. run_tool collects the
 * tool's standard output and pclose status. SolveToolModel first saves the engine fixture's
 * in-memory model to the test's temporary folder, so each of its tests builds the arrays, then
 * saves, then runs the tool.
 */
#include "model/file.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

struct RunResult {
    std::string out;
    // Stays -1 when popen fails; otherwise it holds pclose's wait status, so 0 means the tool
    // exited with 0.
    int status = -1;
};

RunResult run_tool(const std::string& args)
{
    RunResult r;
    const std::string tool = std::string(VELM_BINARY_DIR) + "/v2e-solve";
    // The arguments are pasted into a shell command line, which is why callers wrap paths in
    // single quotes. timeout 60 ends a hung tool so the test fails rather than hangs, and stderr
    // is discarded so out holds only what the tests parse as one JSON document.
    if (std::FILE* p = popen(("timeout 60 " + tool + " " + args + " 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        // fgets reads at most 4095 characters at a time; appending each piece keeps lines longer
        // than the buffer whole.
        while (std::fgets(buf, sizeof buf, p))
            r.out += buf;
        r.status = pclose(p);
    }
    return r;
}

std::string examples(const std::string& name)
{
    // The examples folder is found relative to the fixtures folder, two levels up from it.
    return std::string(VELM_FIXTURES) + "/../../examples/" + name;
}

} // namespace

TEST(SolveTool, PrintsTheResultsOfAModelFile)
{
    const RunResult r = run_tool("'" + examples("propped-cantilever.v2e") + "'");
    ASSERT_EQ(r.status, 0);
    const QJsonObject doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    ASSERT_FALSE(doc.isEmpty()) << r.out;
    EXPECT_EQ(doc["error"].toInt(), 0);
    EXPECT_EQ(doc["error_arg1"].toString(), "");
    EXPECT_GT(doc["equations"].toInt(), 0);
    EXPECT_GT(doc["profile_terms"].toInt(), 0);

    // A point load of 16 at mid-span of a propped cantilever 20 long: 5/16 of it at the prop,
    // 11/16 and 3PL/16 at the fixed end.
    const QJsonArray reactions = doc["reactions"].toArray();
    ASSERT_EQ(reactions.size(), 3);
    EXPECT_EQ(reactions[0].toObject()["joint"].toString(), "A");
    // 11/16 of the load of 16 is 11 at the fixed end A.
    EXPECT_NEAR(reactions[0].toObject()["fy"].toDouble(), 11.0, 1e-9);
    // Only the size of the fixed-end moment is checked, so the tool's sign convention does not
    // matter: 3 * 16 * 20 / 16 = 60.
    EXPECT_NEAR(std::abs(reactions[0].toObject()["mz"].toDouble()), 60.0, 1e-9);
    // 5/16 of 16 is 5 at the prop.
    EXPECT_NEAR(reactions[1].toObject()["fy"].toDouble(), 5.0, 1e-9);
    EXPECT_EQ(reactions[2].toObject()["joint"].toString(), "Totals");
    // The Totals row sums the joints: 11 + 5 = 16, the whole applied load.
    EXPECT_NEAR(reactions[2].toObject()["fy"].toDouble(), 16.0, 1e-9);

    const QJsonArray members = doc["members"].toArray();
    ASSERT_EQ(members.size(), 1);
    EXPECT_EQ(members[0].toObject()["member"].toString(), "AB");
    const QJsonArray points = members[0].toObject()["points"].toArray();
    // The member's points run from x = 0 at the first to x = 20, the full span, at the 97th; the
    // shear at the first point equals the fixed-end reaction of 11.
    ASSERT_EQ(points.size(), 97);
    EXPECT_NEAR(points[0].toObject()["x"].toDouble(), 0.0, 1e-12);
    EXPECT_NEAR(points[96].toObject()["x"].toDouble(), 20.0, 1e-9);
    EXPECT_NEAR(points[0].toObject()["shear"].toDouble(), 11.0, 1e-9);

    const QJsonArray deflections = doc["deflections"].toArray();
    // One deflection entry per joint, A then B.
    ASSERT_EQ(deflections.size(), 2);
    EXPECT_EQ(deflections[1].toObject()["joint"].toString(), "B");
}

TEST(SolveTool, ReportsAnAnalysisErrorWithStatusZeroAndAnUnreadFileWithout)
{
    // Joints and supports but no member: the analysis refuses the model.
    const RunResult refused = run_tool("'" + velm_test::fixture_path("solve_no_members.v2e") + "'");
    // A model the analysis refuses is still a successful run: the tool prints its JSON with error
    // 2000 and exits with 0.
    EXPECT_EQ(refused.status, 0);
    const QJsonObject doc = QJsonDocument::fromJson(QByteArray::fromStdString(refused.out)).object();
    EXPECT_EQ(doc["error"].toInt(), 2000) << refused.out;
    EXPECT_TRUE(doc["reactions"].toArray().isEmpty());

    const RunResult unread = run_tool("'" + velm_test::fixture_path("refuse_enx.v2e") + "'");
    // A file the tool cannot read ends it with a nonzero status and, with stderr discarded, no
    // output at all.
    EXPECT_NE(unread.status, 0);
    EXPECT_EQ(unread.out, "");
}

namespace {

class SolveToolModel : public engine_test::EngineTest {
protected:
    // The tool run on the model in the arrays, saved as name.
    RunResult run_on_model(const char* name)
    {
        // folder is the fixture's temporary folder, so the saved file goes when the test ends.
        const std::string path = folder.file(name);
        EXPECT_TRUE(write_model_file(path.c_str(), 0));
        return run_tool("'" + path + "'");
    }
};

TEST_F(SolveToolModel, OverflowingModelPrintsTheErrorAndOnlyJson)
{
    engine_test::overflowing_cantilever(m);
    const RunResult r = run_on_model("huge.v2e");
    ASSERT_EQ(r.status, 0);
    // A bare nan or inf is not valid JSON, so the raw text is searched before parsing; a parse
    // failure alone would not say which value broke it.
    EXPECT_EQ(r.out.find("nan"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("inf"), std::string::npos) << r.out;
    const QJsonObject doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    ASSERT_FALSE(doc.isEmpty()) << r.out;
    EXPECT_EQ(doc["error"].toInt(), 2010);
    // With error 2010 every result array is printed empty.
    EXPECT_TRUE(doc["deflections"].toArray().isEmpty());
    EXPECT_TRUE(doc["reactions"].toArray().isEmpty());
    EXPECT_TRUE(doc["members"].toArray().isEmpty());
}

// The reactions of directions Fixed without a computed reaction print "NC", whether the
// joint's own entry or the ALL entry fixes them.
TEST_F(SolveToolModel, FixedDirectionsPrintNotCalculatedThroughTheGoverningEntry)
{
    engine_test::fixed_through_all_entry(m);
    const RunResult r = run_on_model("all_fixed.v2e");
    ASSERT_EQ(r.status, 0);
    const QJsonObject doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    // toInt(-1) makes an absent "error" key fail the check instead of reading as 0.
    ASSERT_EQ(doc["error"].toInt(-1), 0) << r.out;
    const QJsonArray reactions = doc["reactions"].toArray();
    ASSERT_EQ(reactions.size(), 4) << r.out;
    struct row {
        const char* joint;
        bool x_nc, rotation_nc;
    };
    const row expected[] = {{"N1", true, true}, {"N2", true, true}, {"N3", false, false},
                            {"Totals", false, false}};
    for (int i = 0; i < 4; ++i) {
        const QJsonObject o = reactions[i].toObject();
        const row& e = expected[i];
        EXPECT_EQ(o["joint"].toString(), e.joint);
        // A direction that is not calculated is printed as the string "NC"; a computed one is a
        // number, so isString tells them apart.
        EXPECT_EQ(o["fx"].isString() && o["fx"].toString() == "NC", e.x_nc) << e.joint << r.out;
        EXPECT_EQ(o["mz"].isString() && o["mz"].toString() == "NC", e.rotation_nc) << e.joint << r.out;
        EXPECT_TRUE(o["fy"].isDouble()) << e.joint << r.out;
    }
    // A load of 2 per unit over a length of 100 gives a total vertical reaction of 2 * 100 = 200.
    EXPECT_NEAR(reactions[3].toObject()["fy"].toDouble(), 200.0, 1e-9) << "the load of 2 over 100";
}

} // namespace
