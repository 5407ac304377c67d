#include "tests/model/test_file_support.h"
#include "model/units.h"

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One edit through the editing protocol: a snapshot first, then the change.
void edit_x(double x)
{
    push_undo_state();
    joint_data[0].x = x;
}

double current_x() { return joint_data[0].x; }

bool no_more_undo_shown()
{
    for (const auto& p : file_prompt_log)
        if (p.text == "No More UNDO Information!")
            return true;
    return false;
}

} // namespace

class UndoRing : public ModelFolder {
protected:
    void SetUp() override
    {
        ModelFolder::SetUp();
        build_sample_model();
        joint_data[0].x = 0;
    }
    // The sample model again, with an empty ring and no message shown.
    static void start_again()
    {
        new_model_reset();
        build_sample_model();
        joint_data[0].x = 0;
        file_prompt_log.clear();
    }
};

TEST_F(UndoRing, SnapshotHasThePackedRecordLayout)
{
    const std::string bytes = undo_snapshot_bytes();
    EXPECT_EQ(bytes.size(), 36u + 16 + 3 * 57 + 2 * 76 + 2 * 70 + 12 + 2 * 20 + 24 + 40);
    auto int_at = [&](std::size_t at) {
        int32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    auto real_at = [&](std::size_t at) {
        double v;
        std::memcpy(&v, bytes.data() + at, 8);
        return v;
    };
    EXPECT_EQ(int_at(0), 2);      // length unit
    EXPECT_EQ(int_at(5 * 4), 2);  // force unit
    EXPECT_EQ(int_at(36), 3);     // joints
    EXPECT_EQ(int_at(48), 7);     // sections
    const std::size_t joints = 52;
    EXPECT_EQ(real_at(joints + 57 + 0), 120.5);
    EXPECT_EQ(int_at(joints + 57 + 32), 0xfffe);
    EXPECT_EQ(bytes.substr(joints + 57 + 36, 21), std::string("J2                  ") + '\0');
    const std::size_t boundaries = joints + 3 * 57;
    EXPECT_EQ(int_at(boundaries + 76), all_joints_entry);
    const std::size_t members = boundaries + 2 * 76;
    EXPECT_EQ(bytes.substr(members, 5), "Beam1");
    EXPECT_EQ(static_cast<unsigned char>(bytes[members + 21]), new_member_flags);
    EXPECT_EQ(int_at(members + 21 + 1), 1);
    const std::size_t loads = members + 2 * 70;
    EXPECT_EQ(int_at(loads), 2);
    EXPECT_EQ(int_at(loads + 12 + 20 + 4), load_kind_displacement);
}

TEST_F(UndoRing, UndoAndRedoThroughSeveralLevels)
{
    edit_x(1);
    edit_x(2);
    edit_x(3);
    undo_command();
    EXPECT_EQ(current_x(), 2);
    undo_command();
    EXPECT_EQ(current_x(), 1);
    undo_command();
    EXPECT_EQ(current_x(), 0);
    EXPECT_EQ(undo_count, 1);
    undo_command(); // nothing before the first edit
    EXPECT_EQ(current_x(), 0);
    redo_command();
    redo_command();
    redo_command();
    EXPECT_EQ(current_x(), 3);
    EXPECT_EQ(redo_count, 0);
    redo_command(); // nothing after the last edit
    EXPECT_EQ(current_x(), 3);
    // Back down again from the newest state: the ring already holds it.
    undo_command();
    undo_command();
    undo_command();
    EXPECT_EQ(current_x(), 0);
    EXPECT_FALSE(no_more_undo_shown());
    EXPECT_EQ(matrix_current, 0);
}

TEST_F(UndoRing, NewChangeCutsTheRedoList)
{
    edit_x(1);
    edit_x(2);
    undo_command();
    EXPECT_EQ(current_x(), 1);
    EXPECT_EQ(redo_count, 1);
    edit_x(5);
    EXPECT_EQ(redo_count, 0);
    redo_command();
    EXPECT_EQ(current_x(), 5);
    undo_command();
    EXPECT_EQ(current_x(), 1);
    undo_command();
    EXPECT_EQ(current_x(), 0);
    undo_command(); // the edit after the undo added no level of its own
    EXPECT_EQ(current_x(), 0);
    EXPECT_FALSE(no_more_undo_shown());
    redo_command();
    redo_command();
    EXPECT_EQ(current_x(), 5);
}

TEST_F(UndoRing, RingWrapsAfterItsLevels)
{
    for (int k = 1; k <= 130; ++k)
        edit_x(k);
    EXPECT_EQ(undo_count, 100);
    EXPECT_EQ(undo_pos, 30);
    for (int k = 0; k < 99; ++k)
        undo_command();
    // The oldest states were overwritten; the steps back crossed slot 0 into slot 99.
    EXPECT_EQ(current_x(), 31);
    undo_command();
    EXPECT_EQ(current_x(), 31);
    EXPECT_FALSE(no_more_undo_shown());
}

TEST_F(UndoRing, MissingSlotTellsThereIsNoMoreUndo)
{
    edit_x(1);
    edit_x(2);
    edit_x(3);
    undo_command();
    const int pos = undo_pos;
    std::remove(undo_slot_path((pos + 99) % 100).c_str());
    undo_command();
    EXPECT_TRUE(no_more_undo_shown());
    EXPECT_EQ(undo_count, 0);
    EXPECT_EQ(undo_pos, pos);
    EXPECT_EQ(current_x(), 2);

    // The next edit can be undone again.
    edit_x(7);
    undo_command();
    EXPECT_EQ(current_x(), 2);
}

TEST_F(UndoRing, DamagedSlotLeavesTheModelAlone)
{
    edit_x(1);
    edit_x(2);
    undo_command();
    velm_test::write_file_bytes(undo_slot_path(0), std::string(60, '\x7f'));
    undo_command();
    EXPECT_TRUE(no_more_undo_shown());
    EXPECT_EQ(current_x(), 1);
    EXPECT_EQ(joint_count, 3);
}

// A second copy of the program in the same folder writes snapshot files of the same names:
// whatever it wrote is never taken for this copy's model.
TEST_F(UndoRing, ASnapshotAnotherCopyWroteIsNeverReadBack)
{
    // The other copy's model: one joint far away.
    const int joints = joint_count;
    joint_count = 1;
    joint_data[0].x = 999;
    const std::string theirs = undo_snapshot_bytes();
    joint_count = joints;
    joint_data[0].x = 0;

    // A slot of the ring, rewritten before this copy's Undo reads it: the model stays.
    edit_x(1);
    edit_x(2);
    velm_test::write_file_bytes(undo_slot_path((undo_pos + 99) % 100), theirs);
    undo_command();
    EXPECT_TRUE(no_more_undo_shown());
    EXPECT_EQ(joint_count, 3);
    EXPECT_EQ(current_x(), 2);

    // The starting state of a drag, rewritten before the drag ends: it never enters the ring,
    // and Undo goes back past the drag to the state before it.
    start_again();
    edit_x(1);
    save_pre_undo_state();
    joint_data[0].x = 5;
    velm_test::write_file_bytes(preundo_path(), theirs);
    commit_pre_undo_state(1);
    undo_command();
    EXPECT_EQ(joint_count, 3);
    EXPECT_EQ(current_x(), 0);
}

TEST_F(UndoRing, ReloadRemembersTheCountsBeforeIt)
{
    push_undo_state();
    joint_count = 2;
    member_count = 1;
    undo_command();
    EXPECT_EQ(joint_count, 3);
    EXPECT_EQ(undo_prev_joint_count, 2);
    EXPECT_EQ(undo_prev_member_count, 1);
}

TEST_F(UndoRing, UndoClearsTheResultsFirst)
{
    edit_x(1);
    results_present = 1;
    undo_command();
    EXPECT_EQ(results_present, 0);
    EXPECT_EQ(current_x(), 0);
}

TEST_F(UndoRing, MultiStepEditIsOneStep)
{
    edit_x(1);
    save_pre_undo_state();
    joint_data[0].x = 2;
    joint_data[0].x = 3; // a drag ends here
    commit_pre_undo_state(1);
    EXPECT_EQ(current_x(), 3);
    EXPECT_FALSE(velm_test::file_exists(preundo_path()));
    EXPECT_FALSE(velm_test::file_exists(curdata_path()));
    undo_command();
    EXPECT_EQ(current_x(), 1);
    undo_command();
    EXPECT_EQ(current_x(), 0);

    // An edit that changed nothing leaves the ring alone.
    const int count = undo_count, pos = undo_pos;
    save_pre_undo_state();
    commit_pre_undo_state(0);
    EXPECT_EQ(undo_count, count);
    EXPECT_EQ(undo_pos, pos);
    EXPECT_FALSE(velm_test::file_exists(preundo_path()));
}

TEST_F(UndoRing, UndoAcrossAUnitsChangeConvertsTheSnapshot)
{
    units_chosen[uc_length] = 0; // feet
    set_units();
    joint_data[0].x = 10;
    push_undo_state(); // the units dialog's snapshot
    std::memcpy(prev_unit_indices, units_chosen, sizeof prev_unit_indices);
    std::memcpy(prev_unit_factors, units_factors, sizeof prev_unit_factors);
    units_chosen[uc_length] = 2; // meters, converting
    apply_units_change(1);
    EXPECT_NEAR(current_x(), 3.048, 1e-12);
    edit_x(5);
    undo_command();
    EXPECT_NEAR(current_x(), 3.048, 1e-9);
    undo_command();
    // The snapshot's feet come back as meters.
    EXPECT_NEAR(current_x(), 3.048, 1e-9);
    EXPECT_EQ(prev_unit_indices[uc_length], 0);
    EXPECT_EQ(units_chosen[uc_length], 2);
    redo_command();
    redo_command();
    EXPECT_NEAR(current_x(), 5, 1e-12);
}

TEST_F(UndoRing, SnapshotTakenInConsistentUnitsIsConvertedWhole)
{
    consistent_units = 1;
    set_units();
    joint_data[0].x = 120; // inches, as kips and inches are
    push_undo_state();
    consistent_units = 0;
    units_chosen[uc_length] = 0; // feet
    set_units();
    joint_data[0].x = 10;
    undo_command();
    EXPECT_NEAR(current_x(), 10, 1e-12);
    for (int k = 0; k < unit_categories; ++k)
        EXPECT_EQ(prev_unit_indices[k], -1) << k;
    for (double f : prev_unit_factors)
        EXPECT_EQ(f, 1.0);
    EXPECT_EQ(consistent_units, 0);

    // And the other way: a snapshot in feet reloaded while consistent units are on.
    consistent_units = 1;
    set_units();
    redo_command();
    EXPECT_NEAR(current_x(), 120, 1e-12);
}

TEST_F(UndoRing, NewModelEmptiesTheRing)
{
    edit_x(1);
    edit_x(2);
    undo_command();
    new_model_reset();
    EXPECT_EQ(undo_count + redo_count + undo_pos + undo_ring_current, 0);
    EXPECT_FALSE(velm_test::file_exists(undo_slot_path(0)));
}

namespace {

// While it lives, no file of this process can grow past a few bytes, as on a disk that has
// just filled up: a write is cut short and the next one fails (the signal the limit would
// also raise is ignored, so that the write fails as it does on a full disk).
class full_disk {
public:
    full_disk()
    {
        getrlimit(RLIMIT_FSIZE, &old_limit_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_limit_;
        limit.rlim_cur = room_left;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~full_disk()
    {
        setrlimit(RLIMIT_FSIZE, &old_limit_);
        std::signal(SIGXFSZ, old_handler_);
    }
    full_disk(const full_disk&) = delete;
    full_disk& operator=(const full_disk&) = delete;
    // Fewer bytes than any snapshot holds.
    static constexpr rlim_t room_left = 64;

private:
    rlimit old_limit_{};
    void (*old_handler_)(int) = SIG_DFL;
};

} // namespace

// A snapshot the disk had no room for is no level: Undo passes over it to the levels written
// before, and none of them is lost. Each road is a script: e N an edit to X = N, d N a
// multi-step edit (a drag) ending at X = N, F the disk fills up, E it has room again, u an
// Undo, r a Redo; after each Undo and Redo, the X it left (or "told" when the program said
// there is no more to undo).
TEST_F(UndoRing, ASnapshotTheDiskHadNoRoomForIsPassedOver)
{
    struct road {
        const char* script;
        const char* seen;
    };
    const road roads[] = {
        // The state before the edit that filled the disk is missing; the older ones undo.
        {"e1 e2 e3 F e4 u u u u", "2 1 0 0"},
        // Redo stops where the ring has nothing written.
        {"e1 e2 e3 F e4 u u r r r", "2 1 2 2 2"},
        // After an Undo the slot at the position still holds the model reloaded: the edit
        // made on the full disk keeps it as a level.
        {"e1 e2 e3 u F e5 u u u u", "2 2 1 0 0"},
        // A multi-step edit whose starting state could not be written.
        {"e1 e2 F d7 u u u r r", "1 0 0 1 1"},
        // Room again: the ring goes on from where it stood.
        {"e1 e2 F e3 E e4 u u u u", "3 1 0 0"},
    };
    for (const road& r : roads) {
        SCOPED_TRACE(r.script);
        start_again();
        std::optional<full_disk> disk;
        std::string seen;
        std::istringstream words(r.script);
        for (std::string word; words >> word;) {
            const double value = word.size() > 1 ? std::stod(word.substr(1)) : 0;
            switch (word[0]) {
            case 'e': edit_x(value); break;
            case 'd':
                save_pre_undo_state();
                joint_data[0].x = value / 2;
                joint_data[0].x = value;
                commit_pre_undo_state(1);
                break;
            case 'F': disk.emplace(); break;
            case 'E': disk.reset(); break;
            case 'u':
            case 'r': {
                file_prompt_log.clear();
                word[0] == 'u' ? undo_command() : redo_command();
                seen += seen.empty() ? "" : " ";
                seen += no_more_undo_shown() ? "told" : std::to_string(int(current_x()));
                break;
            }
            default: FAIL() << word;
            }
        }
        disk.reset();
        EXPECT_EQ(seen, r.seen);
        // No half-written file is left beside the ring's.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos)
                << entry.path();
    }
}

// The snapshot files are made afresh by this user alone: a link planted under one of their
// names is replaced, and the file it points to is neither written nor made. The edit that
// wrote the snapshot undoes as ever.
TEST_F(UndoRing, ALinkPlantedUnderASnapshotNameIsNeverWrittenThrough)
{
    const auto drag_start = [] { save_pre_undo_state(); };
    const auto drag_end = [] {
        joint_data[0].x = 7;
        commit_pre_undo_state(1);
    };
    struct planted {
        const char* what;
        std::function<std::string()> name;
        bool target_exists;
        std::function<void()> write, finish;
    };
    const planted cases[] = {
        {"slot 0, to a file", [] { return undo_slot_path(0); }, true, [] { edit_x(1); }, [] {}},
        {"slot 0, to no file yet", [] { return undo_slot_path(0); }, false, [] { edit_x(1); }, [] {}},
        {"the starting state of a drag", preundo_path, true, drag_start, drag_end},
        {"the starting state, to no file yet", preundo_path, false, drag_start, drag_end},
    };
    const std::string precious = "another user's file\n";
    for (const planted& c : cases) {
        SCOPED_TRACE(c.what);
        start_again();
        const std::string target = file(std::string("target-") + (c.target_exists ? "a" : "b"));
        std::remove(target.c_str());
        if (c.target_exists)
            velm_test::write_file_bytes(target, precious);
        const std::string name = c.name();
        std::remove(name.c_str());
        ASSERT_EQ(symlink(target.c_str(), name.c_str()), 0);
        c.write();
        if (c.target_exists)
            EXPECT_TRUE(velm_test::read_file_bytes(target) == precious) << "the target was written";
        else
            EXPECT_FALSE(velm_test::file_exists(target));
        struct stat st {};
        ASSERT_EQ(lstat(name.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO), mode_t(S_IRUSR | S_IWUSR));
        c.finish();
        undo_command();
        EXPECT_EQ(current_x(), 0);
        EXPECT_FALSE(no_more_undo_shown());
    }
}
