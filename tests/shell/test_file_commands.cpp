// The file commands: the save question before the model is given up, New, Open, the recent
// files, Save and Save As, and what a failed read or write leaves behind.

#include "tests/shell/shell_fixture.h"

#include "model/results.h"
#include "shell/file_commands.h"
#include "model/preferences.h"
#include "shell/solve_dialog.h"
#include "resources/command_ids.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace shell_test {
namespace {

// Fixture for the file-command tests. Its helpers send commands to the frame, script the file
// dialogs and put one known edit into the model, so each test can tell whether that edit survived
// a write and a read.
class FileCommands : public ProgramTest {
protected:
    // Fails the test when any modal window the code opened had no scripted answer, even if the
    // test's own expectations passed.
    void TearDown() override
    {
        EXPECT_TRUE(unanswered_modals().empty()) << "a modal window went unanswered";
        ProgramTest::TearDown();
    }
    // Copies the portal fixture into the test folder under the given name and returns the full
    // path. overwrite_existing lets a test reuse a name. The concatenation relies on folder.path()
    // ending in a separator, as the untitled.v2e expectations do too.
    std::string copy_portal(const std::string& name)
    {
        const std::string path = folder.path() + name;
        std::filesystem::copy_file(velm_test::fixture_path("portal.v2e"), path,
                                   std::filesystem::copy_options::overwrite_existing);
        return path;
    }
    // SendMessage runs the command synchronously. The pump that follows handles anything the
    // command posted before the test checks any state.
    void command(int id)
    {
        SendMessage(frame_hwnd, WM_COMMAND, WPARAM(id), 0);
        pump();
    }
    // Builds the answer a file dialog gets when the user picks a file: the path goes into the
    // reply and the dialog returns TRUE. The path is captured by value, so the answer stays valid
    // after the caller's string is gone.
    static ModalAnswer choose(const std::string& path)
    {
        return [path](ModalShown& shown) -> INT_PTR {
            shown.reply = path;
            return TRUE;
        };
    }
    // The model is edited (its second joint moved) and unsaved.
    static constexpr double edited_x = 7.25;
    // Moves the second joint to edited_x and clears model_saved, so the commands see unsaved
    // changes. model_is_edited later tells whether this edit is what a file holds.
    static void edit_model()
    {
        joint_data[1].x = edited_x;
        model_saved = 0;
    }
    // True only for the four-joint model carrying the edited coordinate. An empty model
    // (joint_count 0) and the unedited portal both give false. Exact equality works because 7.25
    // is exact in binary floating point.
    static bool model_is_edited() { return joint_count == 4 && joint_data[1].x == edited_x; }
    // Searches the whole modal log for the save question naming this path, with its caption,
    // question icon and the three buttons in this order. Any difference in text, icon or buttons
    // gives false.
    static bool asked_to_save(const std::string& path)
    {
        for (const ModalShown& shown : modal_log())
            if (shown.kind == "MessageBox" && shown.text == "Save changes to [" + path + "] ?" &&
                shown.caption == "Check for Save" && shown.icon == "question" &&
                shown.buttons == std::vector<std::string>{"Yes", "No", "Cancel"})
                return true;
        return false;
    }
};

// What each answer to the save question does to New and to Open.
struct save_answer_case {
    // Used by the name generator of the instantiation as the suffix of each test's name.
    const char* name;
    int command;   // 100 New, 101 Open, 108 Exit
    int answer;    // IDYES, IDNO, IDCANCEL
    bool goes_on;  // the command gives up the edited model
    bool written;  // the edited model reached the file
};

// Runs the fixture once for each save_answer_case given to INSTANTIATE_TEST_SUITE_P.
class SaveQuestion : public FileCommands, public ::testing::WithParamInterface<save_answer_case> {};

// Each case starts from the saved portal, edits it, answers the save question and then checks
// three things: what state the command left, whether the file on disk changed, and what reading
// the file back yields.
TEST_P(SaveQuestion, EachAnswerTakesItsRoad)
{
    const save_answer_case& c = GetParam();
    const std::string path = start_with_portal();
    const std::string other = copy_portal("other.v2e");
    // Byte snapshot taken before the edit, used below to tell whether the command wrote the file.
    const std::string original = velm_test::read_file_bytes(path);
    edit_model();
    ModalScript script;
    script.value("MessageBox", c.answer);
    // The Open dialog is scripted only for Open cases that go on past the save question. It picks
    // a second copy, so the loaded path differs from the edited file's path.
    if (c.command == cmd_file_open && c.goes_on)
        script.answer("GetOpenFileName", [&](ModalShown& shown) -> INT_PTR {
            EXPECT_EQ(shown.caption, "Open VELM-2D Educational Data File");
            shown.reply = other;
            return TRUE;
        });
    // Exit is sent directly, without the command helper's pump. In ExitYes and ExitNo the frame is
    // gone afterwards, which the IsWindow check below expects.
    if (c.command == cmd_exit)
        SendMessage(frame_hwnd, WM_COMMAND, cmd_exit, 0);
    else
        command(c.command);
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_TRUE(asked_to_save(path));
    if (c.command == cmd_exit) {
        EXPECT_EQ(IsWindow(frame_hwnd), c.goes_on ? FALSE : TRUE);
    } else if (!c.goes_on) {
        EXPECT_EQ(std::string(model_path), path);
        EXPECT_TRUE(model_is_edited()) << "the edited model stays";
        EXPECT_EQ(model_saved, 0);
    } else if (c.command == cmd_file_new) {
        EXPECT_EQ(std::string(model_path), folder.path() + "untitled.v2e");
        EXPECT_EQ(joint_count, 0);
        EXPECT_EQ(model_saved, 1);
    } else {
        EXPECT_EQ(std::string(model_path), other);
        EXPECT_EQ(joint_count, 4);
        EXPECT_EQ(model_saved, 1);
    }
    // The file holds the edited model only after Yes.
    EXPECT_EQ(velm_test::read_file_bytes(path) != original, c.written);
    if (c.command == cmd_exit) {
        model_saved = 1; // the next program of this process starts as a fresh run does
        return;          // the model arrays went with the program
    }
    // Empties the live model before the read, so the check below sees only what the file holds.
    new_model_reset();
    ASSERT_EQ(read_model_file(path.c_str(), 0), 1);
    EXPECT_EQ(model_is_edited(), c.written);
}

// Three commands times three answers. Yes and No both let the command go on, only Yes writes, and
// Cancel stops the command with nothing written. The lambda names each instance after its case,
// for example Answers/SaveQuestion.EachAnswerTakesItsRoad/OpenNo.
INSTANTIATE_TEST_SUITE_P(
    Answers, SaveQuestion,
    ::testing::Values(save_answer_case{"NewYes", cmd_file_new, IDYES, true, true},
                      save_answer_case{"NewNo", cmd_file_new, IDNO, true, false},
                      save_answer_case{"NewCancel", cmd_file_new, IDCANCEL, false, false},
                      save_answer_case{"OpenYes", cmd_file_open, IDYES, true, true},
                      save_answer_case{"OpenNo", cmd_file_open, IDNO, true, false},
                      save_answer_case{"OpenCancel", cmd_file_open, IDCANCEL, false, false},
                      save_answer_case{"ExitYes", cmd_exit, IDYES, true, true},
                      save_answer_case{"ExitNo", cmd_exit, IDNO, true, false},
                      save_answer_case{"ExitCancel", cmd_exit, IDCANCEL, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Opens a file from a subfolder. The data folder must follow that folder, with a trailing slash,
// and the caption must show the full path. Solving afterwards shows that the loaded model is
// complete enough to give results.
TEST_F(FileCommands, OpenAnsweredByScriptReadsTheModelAndItSolves)
{
    start("");
    pump();
    ASSERT_EQ(std::string(model_path), folder.path() + "untitled.v2e");
    std::filesystem::create_directory(folder.path() + "models");
    const std::string path = folder.path() + "models/portal.v2e";
    std::filesystem::copy_file(velm_test::fixture_path("portal.v2e"), path);
    ModalScript script;
    script.answer("GetOpenFileName", [&](ModalShown& shown) -> INT_PTR {
        // The Open dialog must be owned by the frame window.
        EXPECT_EQ(shown.owner, frame_hwnd);
        shown.reply = path;
        return TRUE;
    });
    command(cmd_file_open);
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(std::string(model_path), path);
    EXPECT_EQ(std::string(data_folder), folder.path() + "models/");
    EXPECT_EQ(joint_count, 4);
    EXPECT_EQ(member_count, 3);
    EXPECT_EQ(model_saved, 1);
    EXPECT_EQ(text_of(frame_hwnd), "VELM-2D Educational - [" + path + "]");

    ModalScript solve;
    // The solve dialog is given MODAL_KEEP_OPEN rather than a closing answer.
    solve.value("DialogBox", MODAL_KEEP_OPEN);
    command(cmd_solve);
    ASSERT_TRUE(solve.ok()) << solve.report();
    ASSERT_EQ(results_present, 1);
    ASSERT_NE(deflect_results, nullptr);
    ASSERT_NE(react_results, nullptr);
    // The last reaction row is the totals row, marked by totals_row_joint in its joint field.
    EXPECT_EQ(react_results[react_count - 1].joint, totals_row_joint);
}

// A truncated file is refused. The program is then left with an empty untitled model marked saved,
// so no later Save can write that model over the portal file that was open before.
TEST_F(FileCommands, AFailedOpenLeavesAnUntitledModelThatSaveCannotOverwrite)
{
    const std::string path = start_with_portal();
    const std::string broken = folder.path() + "broken.v2e";
    std::filesystem::copy_file(velm_test::fixture_path("refuse_truncated.v2e"), broken);
    {
        ModalScript script;
        script.answer("GetOpenFileName", choose(broken));
        script.value("DialogBox", 0); // the read error
        command(cmd_file_open);
        ASSERT_TRUE(script.ok()) << script.report();
    }
    EXPECT_EQ(joint_count, 0);
    EXPECT_EQ(std::string(model_path), folder.path() + "untitled.v2e");
    EXPECT_EQ(model_saved, 1);
    const std::string before = velm_test::read_file_bytes(path);
    ModalScript script;
    // Save on the untitled model must ask for a name; cancelling the dialog leaves the portal
    // file's bytes compared below untouched.
    script.value("GetSaveFileName", FALSE);
    command(cmd_file_save);
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(modal_log()[0].kind, "GetSaveFileName") << "Save acts as Save As";
    EXPECT_EQ(velm_test::read_file_bytes(path), before);
}

TEST_F(FileCommands, SaveWritesTheTitledModelAndAFailedSaveIsNotMarkedSaved)
{
    const std::string path = start_with_portal();
    edit_model();
    // Save on a titled model writes without any dialog, so this step needs no script.
    command(cmd_file_save);
    EXPECT_EQ(model_saved, 1);
    new_model_reset();
    ASSERT_EQ(read_model_file(path.c_str(), 0), 1);
    EXPECT_TRUE(model_is_edited());

    // Marks the model unsaved again, so that the failed Save As below has a flag it must not set.
    model_saved = 0;
    // The folder missing does not exist, so the file cannot be created. The first message box is
    // the create-file question and the second is the error.
    const std::string nowhere = folder.path() + "missing/model.v2e";
    ModalScript script;
    script.answer("GetSaveFileName", choose(nowhere));
    script.value("MessageBox", IDYES); // create the new file
    script.value("MessageBox", IDOK);  // the file cannot be opened
    command(cmd_file_save_as);
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(modal_log().back().caption, "File Error");
    // After the error the flag stays 0, no file appears and model_path still names the portal. A
    // failed write changes none of the program's file state.
    EXPECT_EQ(model_saved, 0);
    EXPECT_FALSE(std::filesystem::exists(nowhere));
    EXPECT_EQ(std::string(model_path), path);
}

// Saves twice under different titles. A second save of the same file must keep the path, the
// caption and a single recent entry, and reading each title back shows that the save reached the
// file.
TEST_F(FileCommands, CtrlSOnANamedModelKeepsItsPathCaptionAndRecentEntry)
{
    const std::string path = start_with_portal();
    const std::string caption = "VELM-2D Educational - [" + path + "]";
    for (const char* title : {"First title", "Second title"}) {
        // sizeof model_title bounds the copy to the array, so a longer title would be cut short
        // rather than overrun it.
        std::snprintf(model_title, sizeof model_title, "%s", title);
        model_saved = 0;
        // Ctrl+S goes to the frame as a key, so this checks the accelerator path rather than a
        // direct command.
        send_key(frame_hwnd, 'S', MK_CONTROL);
        pump();
        EXPECT_TRUE(modal_log().empty()) << title << ": " << modal_log().front().text;
        EXPECT_EQ(model_saved, 1) << title;
        EXPECT_EQ(std::string(model_path), path) << title;
        EXPECT_EQ(text_of(frame_hwnd), caption) << title;
        ASSERT_EQ(recent_count, 1) << title;
        EXPECT_EQ(std::string(recent_paths[0]), path) << title;
        new_model_reset();
        ASSERT_EQ(read_model_file(path.c_str(), 0), 1);
        EXPECT_EQ(std::string(model_title), title);
    }
    // Leaves the model unsaved so that closing asks the save question; No then closes without
    // writing.
    model_saved = 0;
    ModalScript script;
    script.value("MessageBox", IDNO);
    SendMessage(frame_hwnd, WM_CLOSE, 0, 0);
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_TRUE(asked_to_save(path));
    // Closing writes the recent list to filesed.def: a count line, then one path per line, each
    // line ended by CRLF. After the two saves the file is "1\r\n" followed by the portal path and
    // "\r\n".
    EXPECT_EQ(velm_test::read_file_bytes(folder.path() + "filesed.def"), "1\r\n" + path + "\r\n");
}

// Another program writes the open model's file: Save asks before it overwrites that change,
// by Ctrl+S and by the save question's Yes alike; No keeps the other program's file.
TEST_F(FileCommands, SaveAsksBeforeItOverwritesAFileAnotherProgramChanged)
{
    const std::string path = start_with_portal();
    const std::string question =
        "WARNING: " + path + " has been changed by another program since it was opened!\n"
        "Do you want to overwrite it?";
    int edits = 0;
    // Replaces the file's second line with "Edited N", where N counts the calls, so each call
    // writes different bytes. It then moves the write time 5 seconds ahead, so a time comparison
    // sees the change even when the write lands within the clock's resolution.
    auto other_program_writes = [&] {
        std::string bytes = velm_test::read_file_bytes(path);
        const std::size_t title = bytes.find("\r\n") + 2; // the second line
        bytes.replace(title, bytes.find("\r\n", title) - title, "Edited " + std::to_string(++edits));
        velm_test::write_file_bytes(path, bytes);
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) +
                                                   std::chrono::seconds(5));
        return bytes;
    };
    // Looks only at the last modal window: it must be the overwrite warning with exactly Yes and
    // No.
    auto asked = [&] {
        const ModalShown& shown = modal_log().back();
        return shown.kind == "MessageBox" && shown.text == question && shown.caption == "Warning" &&
               shown.icon == "warning" && shown.buttons == std::vector<std::string>{"Yes", "No"};
    };

    const std::string theirs = other_program_writes();
    edit_model();
    {
        ModalScript script;
        script.value("MessageBox", IDNO);
        // Ctrl+S meets the external change: the warning is answered No, the file keeps the other
        // program's bytes and the model stays unsaved.
        send_key(frame_hwnd, 'S', MK_CONTROL);
        pump();
        ASSERT_TRUE(script.ok()) << script.report();
        EXPECT_TRUE(asked());
    }
    EXPECT_EQ(velm_test::read_file_bytes(path), theirs) << "No keeps the other program's file";
    EXPECT_EQ(model_saved, 0);
    {
        ModalScript script;
        script.value("MessageBox", IDNO); // Save changes? No: New goes on without a save
        command(cmd_file_new);
        ASSERT_TRUE(script.ok()) << script.report();
    }
    // Loads the file again after New emptied the model, then edits it and has the other program
    // write once more. The next save therefore meets a fresh external change.
    ASSERT_EQ(read_model_file(path.c_str(), 0), 1);
    edit_model();
    other_program_writes();
    {
        ModalScript script;
        script.value("MessageBox", IDYES); // Save changes? Yes
        script.value("MessageBox", IDYES); // overwrite the changed file? Yes
        command(cmd_file_new);
        ASSERT_TRUE(script.ok()) << script.report();
        EXPECT_TRUE(asked());
    }
    ASSERT_EQ(read_model_file(path.c_str(), 0), 1);
    EXPECT_TRUE(model_is_edited()) << "Yes wrote this program's model";

    // A file nobody else touched is saved without a question.
    edit_model();
    // After the program's own write no other change came, so Save writes without the warning. The
    // check accepts an empty log or a last window other than the warning.
    command(cmd_file_save);
    EXPECT_EQ(model_saved, 1);
    EXPECT_TRUE(modal_log().empty() || modal_log().back().text != question);
}

// What the file system holds, byte for byte: a name that is not UTF-8 opens from the Open
// dialog as from the command line, and Save As writes the very name chosen.
TEST_F(FileCommands, ANameThatIsNotUtf8OpensAndSavesUnderItsOwnBytes)
{
    // The name holds a lone high byte, which is not valid UTF-8. Open and Save As must carry such
    // bytes through unchanged.
    const std::string latin = copy_portal("Portalr\xe4hmen.v2e");
    start("");
    pump();
    {
        ModalScript script;
        script.answer("GetOpenFileName", choose(latin));
        command(cmd_file_open);
        ASSERT_TRUE(script.ok()) << script.report();
    }
    EXPECT_EQ(joint_count, 4);
    EXPECT_EQ(std::string(model_path), latin);

    // Save As also gets a name with a high byte. The file must exist under exactly these bytes,
    // and model_path must hold them.
    const std::string copy = folder.path() + "Kopie-\xe4.v2e";
    {
        ModalScript script;
        script.answer("GetSaveFileName", choose(copy));
        script.value("MessageBox", IDYES); // create the new file
        command(cmd_file_save_as);
        ASSERT_TRUE(script.ok()) << script.report();
    }
    EXPECT_TRUE(velm_test::file_exists(copy));
    EXPECT_EQ(std::string(model_path), copy);
    // A written model file starts with the bytes 5.52 and CRLF. Checking these six bytes shows
    // that real model data went to the new name.
    EXPECT_EQ(velm_test::read_file_bytes(copy).substr(0, 6), "5.52\r\n");
}

// A path of 999 bytes or more does not fit the dialogs' buffer: the user is told, Save As
// asks again and nothing is written.
TEST_F(FileCommands, APathTooLongForTheDialogIsToldNotDropped)
{
    start_with_portal();
    std::string deep = folder.path();
    // Appends 201-byte segments until the folder part reaches 1000 bytes. From a 40-byte folder
    // this takes five rounds, giving 1045 bytes, beyond the 998 that the message allows.
    while (deep.size() < 1000)
        deep += std::string(200, 'd') + "/";
    const std::string too_long = deep + "model.v2e";
    const std::string told = "The path of the chosen file is too long!\nThis program can use paths "
                             "of up to 998 characters.";
    // Counts every matching message in the log and accepts exactly one, so a message shown twice
    // fails as well as one never shown.
    auto told_once = [&] {
        int n = 0;
        for (const ModalShown& shown : modal_log())
            n += shown.kind == "MessageBox" && shown.text == told && shown.caption == "File Error";
        return n == 1;
    };
    {
        // Order of the script: the dialog returns the long path, the error message is answered OK,
        // then the dialog comes back and is cancelled.
        ModalScript script;
        script.answer("GetSaveFileName", choose(too_long));
        script.value("MessageBox", IDOK);
        script.value("GetSaveFileName", FALSE); // asked again: Cancel
        // The edit keeps the model unsaved, so model_saved 0 below shows that nothing was written.
        edit_model();
        command(cmd_file_save_as);
        ASSERT_TRUE(script.ok()) << script.report();
        EXPECT_TRUE(told_once());
        EXPECT_EQ(model_saved, 0);
    }
    {
        ModalScript script;
        script.value("MessageBox", IDNO); // Save changes? No
        // Open after the save question gets the same long path and must show the same message
        // once.
        script.answer("GetOpenFileName", choose(too_long));
        script.value("MessageBox", IDOK);
        command(cmd_file_open);
        ASSERT_TRUE(script.ok()) << script.report();
        EXPECT_TRUE(told_once());
    }
}

TEST_F(FileCommands, AnotherExtensionIsQuestionedAndNoAsksForANameAgain)
{
    start_with_portal();
    const std::string text_name = folder.path() + "model.txt";
    const std::string target = folder.path() + "model.v2e";
    ModalScript script;
    script.answer("GetSaveFileName", choose(text_name));
    script.value("MessageBox", IDYES); // create the new file
    // The extension warning comes after the create question and has its second button, No, as the
    // default. Answering No sends the user back to the Save dialog, where the .v2e name is then
    // accepted.
    script.answer("MessageBox", [](ModalShown& shown) -> INT_PTR {
        EXPECT_EQ(shown.text, "WARNING: You've used an extension other than .V2E!\nAre you sure you "
                              "want to do this?");
        EXPECT_EQ(shown.caption, "Warning");
        EXPECT_EQ(shown.icon, "warning");
        EXPECT_TRUE(shown.flags & MB_DEFBUTTON2);
        return IDNO;
    });
    script.answer("GetSaveFileName", choose(target));
    script.value("MessageBox", IDYES); // create the new file
    command(cmd_file_save_as);
    ASSERT_TRUE(script.ok()) << script.report();
    // The .txt name was refused before any write, so no such file appears.
    EXPECT_FALSE(std::filesystem::exists(text_name));
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(std::string(model_path), target);
    EXPECT_EQ(model_saved, 1);
}

// A bare name gets .v2e appended. The appended name is the one created, stored as the model path
// and put first in the recent list.
TEST_F(FileCommands, ANameWithoutExtensionTakesV2e)
{
    start_with_portal();
    ModalScript script;
    script.answer("GetSaveFileName", [&](ModalShown& shown) -> INT_PTR {
        EXPECT_EQ(shown.caption, "Save VELM-2D Educational Data File");
        shown.reply = folder.path() + "plain";
        return TRUE;
    });
    script.value("MessageBox", IDYES); // create the new file
    command(cmd_file_save_as);
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "plain.v2e"));
    EXPECT_EQ(std::string(model_path), folder.path() + "plain.v2e");
    EXPECT_EQ(std::string(recent_paths[0]), folder.path() + "plain.v2e");
}

// Two names are refused, each after the create question: untitled.v2e in another letter case, and
// a name that only ends in it. Both get the same lower-case message, and the third name is
// accepted.
TEST_F(FileCommands, SaveAsRefusesUntitledInAnyCaseAtTheEndOfTheName)
{
    start_with_portal();
    const std::string target = folder.path() + "kept.v2e";
    ModalScript script;
    for (const char* name : {"Untitled.v2e", "myUNTITLED.V2E"}) {
        script.answer("GetSaveFileName", choose(folder.path() + name));
        script.value("MessageBox", IDYES); // create the new file
        script.value("MessageBox", IDOK);  // refused
    }
    script.answer("GetSaveFileName", choose(target));
    script.value("MessageBox", IDYES);
    command(cmd_file_save_as);
    ASSERT_TRUE(script.ok()) << script.report();
    int refusals = 0;
    for (const ModalShown& shown : modal_log())
        refusals += shown.text == "Can't use a file name of \" untitled.v2e \" !" && shown.icon == "error";
    EXPECT_EQ(refusals, 2);
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "Untitled.v2e"));
    EXPECT_TRUE(std::filesystem::exists(target));
}

// Opens six copies in turn. The list keeps at most five entries, newest first, so recent_paths[k]
// equals paths[5 - k] and model1 drops out. For example, k 0 gives model6 and k 4 gives model2.
TEST_F(FileCommands, SixFilesLeaveTheFiveLatestInTheRecentList)
{
    start("");
    pump();
    std::vector<std::string> paths;
    for (int i = 1; i <= 6; ++i) {
        paths.push_back(copy_portal("model" + std::to_string(i) + ".v2e"));
        ModalScript script;
        script.answer("GetOpenFileName", choose(paths.back()));
        command(cmd_file_open);
        ASSERT_TRUE(script.ok()) << script.report();
    }
    ASSERT_EQ(recent_count, 5);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(std::string(recent_paths[k]), paths[5 - k]) << k;
    HMENU file = GetSubMenu(GetMenu(frame_hwnd), 0);
    char text[600] = "";
    // The first recent item's text is "&1 " followed by the newest path.
    GetMenuString(file, cmd_recent_first, text, sizeof text, MF_BYCOMMAND);
    EXPECT_EQ(std::string(text), "&1 " + paths[5]);
    // 115 follows 114, the fifth entry. GetMenuState returns (UINT)-1 when no item has that id.
    EXPECT_EQ(GetMenuState(file, 115, MF_BYCOMMAND), UINT(-1)) << "no sixth entry";

    // The fifth entry (114) is the oldest that is kept; opening it puts it on top.
    command(cmd_recent_last);
    // The last kept entry is model2. Opening it loads that file and moves it to the top of the
    // list.
    EXPECT_EQ(std::string(model_path), paths[1]);
    EXPECT_EQ(std::string(recent_paths[0]), paths[1]);
    EXPECT_EQ(joint_count, 4);
}

// After a solve, New first asks whether to clear the results. No stops New, so the results, the
// path and the joints all stay.
TEST_F(FileCommands, NewWithResultsAsksToClearThemAndNoKeepsTheModel)
{
    const std::string path = start_with_portal();
    {
        ModalScript solve;
        solve.value("DialogBox", MODAL_KEEP_OPEN);
        command(cmd_solve);
        ASSERT_EQ(results_present, 1);
    }
    ModalScript script;
    script.value("DialogBox", 0); // No to the clear-results warning
    command(cmd_file_new);
    ASSERT_TRUE(script.ok()) << script.report();
    // The first window shown is the results warning dialog, recognised by its resource name.
    EXPECT_EQ(modal_log()[0].name, "RESULTSWARNDLG");
    EXPECT_EQ(results_present, 1);
    EXPECT_EQ(std::string(model_path), path);
    EXPECT_EQ(joint_count, 4);
}

// Repeats New and Open many times and checks that the count of live GDI objects comes back to the
// same baseline each time.
TEST_F(FileCommands, FiftyNewsAndOpensLeaveNoDrawingObjectBehind)
{
    const std::string path = start_with_portal();
    // The first New makes what the program keeps for its whole run.
    command(cmd_file_new);
    // The baseline is taken after one New, so whatever the program keeps for its whole run is
    // already counted.
    const int before = live_gdi_object_count();
    for (int k = 0; k < 50; ++k)
        command(cmd_file_new);
    EXPECT_EQ(live_gdi_object_count(), before) << "after 50 File New";
    // Each round opens the portal and then empties it again, so the count is taken with the same
    // model state as the baseline.
    for (int k = 0; k < 10; ++k) {
        ModalScript script;
        script.answer("GetOpenFileName", choose(path));
        command(cmd_file_open);
        ASSERT_TRUE(script.ok()) << script.report();
        command(cmd_file_new);
    }
    EXPECT_EQ(live_gdi_object_count(), before) << "after 10 File Open";
}

} // namespace
} // namespace shell_test
