/*
 * Tests CKeyEventProcessor, the shortcut dispatcher, without any window. Each case registers
 * handlers (a Ctrl flag plus a key code) and attaches callbacks that record an action name. It
 * then feeds a sequence of key-down and key-up codes, checking each return value and the order of
 * the recorded actions. The expectations encode the processor's rules: a Ctrl-down arms Ctrl
 * shortcuts, and a Ctrl shortcut that fires releases that arm. A Ctrl-up also disarms, and plain
 * shortcuts do not fire while Ctrl is held. A handler whose last shared owner is gone stops
 * working and is pruned on the next key-down.
 */
#include "ui/KeyEventProcessor.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/defs.h>

namespace {

// The processor names the few keys it knows without including wx.
static_assert(CKeyEventProcessor::KeyCtrl == WXK_CONTROL);
static_assert(CKeyEventProcessor::KeyDelete == WXK_DELETE);
static_assert(CKeyEventProcessor::KeyF1 == WXK_F1);

// Short aliases so the case tables below stay readable.
constexpr int kCtrl = CKeyEventProcessor::KeyCtrl;
constexpr int kDelete = CKeyEventProcessor::KeyDelete;
constexpr int kF1 = CKeyEventProcessor::KeyF1;

// One registration: AddHandler(ctrl, keyCode), then SetCallback only when action is non-empty, so
// a handler can exist with no callback.
struct TShortcut {
    bool ctrl;
    int keyCode;
    std::string action;  // empty: the callback is never set
};

// The main frame's shortcuts, in its registration order.
const std::vector<TShortcut> kMainFrameShortcuts = {
    {true, 'O', "add files"},
    {true, 'S', "split"},
    {false, kF1, "help"},
    {false, kDelete, "remove file"},
};

// One key event fed to the processor; handled is the expected return of OnKeyDown or OnKeyUp.
struct TStep {
    bool down;
    int keyCode;
    bool handled;  // what the processor returns
};

TStep Down(int keyCode, bool handled = false) { return {true, keyCode, handled}; }
// Key-ups are always expected to return false.
TStep Up(int keyCode) { return {false, keyCode, false}; }

struct TCase {
    const char* name;
    std::vector<TShortcut> handlers;
    std::vector<TStep> keys;
    std::vector<std::string> actions;  // the callbacks that ran, in order
};

TEST(KeyEventProcessorTest, RunsTheMatchingShortcut)
{
    // Trace of the auto-repeat case: Down(kCtrl) arms Ctrl, and Down('O') fires "add files" and
    // releases the arm. A second Down(kCtrl), as the held key repeats, arms it again, so Down('S')
    // fires "split".
    const std::vector<TCase> cases = {
        {"Ctrl+O once, O again without a new Ctrl down",
         kMainFrameShortcuts, {Down(kCtrl), Down('O', true), Down('O')}, {"add files"}},
        {"O without Ctrl", kMainFrameShortcuts, {Down('O')}, {}},
        {"auto-repeat of the held Ctrl arms the next shortcut",
         kMainFrameShortcuts, {Down(kCtrl), Down('O', true), Down(kCtrl), Down('S', true)}, {"add files", "split"}},
        {"Ctrl+Delete does nothing, Delete after Ctrl up does",
         kMainFrameShortcuts, {Down(kCtrl), Down(kDelete), Up(kCtrl), Down(kDelete, true)}, {"remove file"}},
        {"plain keys fire every time", kMainFrameShortcuts, {Down(kF1, true), Down(kF1, true)}, {"help", "help"}},
        {"Ctrl+F1 does nothing", kMainFrameShortcuts, {Down(kCtrl), Down(kF1)}, {}},
        {"Ctrl up releases", kMainFrameShortcuts, {Down(kCtrl), Up(kCtrl), Down('O')}, {}},
        {"other keys going up leave Ctrl held",
         kMainFrameShortcuts, {Down(kCtrl), Up('O'), Up(kDelete), Down('S', true)}, {"split"}},
        {"a key without shortcut leaves Ctrl held",
         kMainFrameShortcuts, {Down(kCtrl), Down('X'), Down('O', true)}, {"add files"}},
        {"Ctrl up without down, unknown keys", kMainFrameShortcuts, {Up(kCtrl), Down('Q'), Up('Q'), Down(0)}, {}},
        {"first registered handler with a callback wins",
         {{false, kF1, "first"}, {false, kF1, "second"}}, {Down(kF1, true), Down(kF1, true)}, {"first", "first"}},
        {"a handler without callback matches but the search goes on",
         {{false, kF1, ""}, {false, kF1, "second"}}, {Down(kF1, true)}, {"second"}},
        {"only handlers without callback: not handled",
         {{true, 'O', ""}, {false, kF1, ""}}, {Down(kCtrl), Down('O'), Down(kF1)}, {}},
        {"a Ctrl handler without callback leaves Ctrl held",
         {{true, 'O', ""}, {true, 'S', "split"}}, {Down(kCtrl), Down('O'), Down('S', true)}, {"split"}},
        {"same key with and without Ctrl",
         {{false, 'S', "plain"}, {true, 'S', "ctrl"}},
         {Down('S', true), Down(kCtrl), Down('S', true), Down('S', true)}, {"plain", "ctrl", "plain"}},
    };

    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh processor per case, so Ctrl state and handlers never carry over between cases.
        CKeyEventProcessor processor;
        std::vector<std::string> actions;
        // Holds the only shared owners of the handlers for the whole case. Dropping them would
        // make the handlers stop, as the next test shows.
        std::vector<std::shared_ptr<CKeyEventHandler>> owned;
        for (const TShortcut& shortcut : c.handlers) {
            owned.push_back(processor.AddHandler(shortcut.ctrl, shortcut.keyCode));
            if (!shortcut.action.empty()) {
                // The action name is copied into the lambda, while actions is captured by
                // reference and outlives the processor in this iteration.
                owned.back()->SetCallback([&actions, action = shortcut.action] { actions.push_back(action); });
            }
        }
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            const TStep& step = c.keys[i];
            SCOPED_TRACE(testing::Message() << "key " << i << " (" << step.keyCode << ")");
            const bool handled = step.down ? processor.OnKeyDown(step.keyCode) : processor.OnKeyUp(step.keyCode);
            EXPECT_EQ(handled, step.handled);
        }
        // Compares the whole sequence, so an extra, missing or reordered callback fails.
        EXPECT_EQ(actions, c.actions);
    }
}

TEST(KeyEventProcessorTest, ReleasedHandlersStopAndAreDroppedAtTheNextKeyDown)
{
    CKeyEventProcessor processor;
    int helps = 0;
    auto help = processor.AddHandler(false, kF1);
    help->SetCallback([&helps] { ++helps; });
    auto remove = processor.AddHandler(false, kDelete);
    remove->SetCallback([] {});

    // Drops the only owner of the F1 handler; the processor still counts it until a key-down walks
    // its list.
    help.reset();
    EXPECT_EQ(processor.GetHandlerCount(), 2u);
    // Neither the Ctrl key nor key-up events walk the list.
    processor.OnKeyDown(kCtrl);
    processor.OnKeyUp(kCtrl);
    processor.OnKeyUp(kF1);
    EXPECT_EQ(processor.GetHandlerCount(), 2u);

    // This key-down finds the dead F1 handler: its callback is not run, nothing is handled, and
    // the entry is dropped.
    EXPECT_FALSE(processor.OnKeyDown(kF1));
    EXPECT_EQ(helps, 0);
    EXPECT_EQ(processor.GetHandlerCount(), 1u);
    // The remaining handler is unaffected by the pruning.
    EXPECT_TRUE(processor.OnKeyDown(kDelete));
}

TEST(KeyEventProcessorTest, CallbacksMayChangeTheShortcutsWhileTheyRun)
{
    CKeyEventProcessor processor;
    std::vector<std::string> actions;
    auto help = processor.AddHandler(false, kF1);
    std::shared_ptr<CKeyEventHandler> added;
    // Captures help and added by reference so the callback can drop itself and register a
    // replacement.
    help->SetCallback([&] {
        actions.push_back("help");
        // Drops the only owner of the running handler, replaces nothing
        // else, and registers a new shortcut.
        help.reset();
        added = processor.AddHandler(false, kF1);
        added->SetCallback([&actions] { actions.push_back("added"); });
    });

    // The first F1 runs "help", which releases its own handler while it runs. The second F1
    // reaches the handler added during that call.
    EXPECT_TRUE(processor.OnKeyDown(kF1));
    EXPECT_TRUE(processor.OnKeyDown(kF1));
    EXPECT_EQ(actions, (std::vector<std::string>{"help", "added"}));
    // Only the added handler remains; the released one was pruned on the second key-down.
    EXPECT_EQ(processor.GetHandlerCount(), 1u);

    // A callback that replaces its own callback while running.
    added->SetCallback([&] {
        actions.push_back("replacing");
        added->SetCallback([&actions] { actions.push_back("replaced"); });
    });
    // The first press runs "replacing", which installs the new callback; the second press runs
    // that new one.
    EXPECT_TRUE(processor.OnKeyDown(kF1));
    EXPECT_TRUE(processor.OnKeyDown(kF1));
    EXPECT_EQ(actions.back(), "replaced");
}

// A shortcut's action may run a modal dialog whose unhandled keys come back
// into the processor: Ctrl already counts as released there.
TEST(KeyEventProcessorTest, CtrlIsReleasedBeforeTheCallbackRuns)
{
    CKeyEventProcessor processor;
    std::vector<std::string> actions;
    auto add = processor.AddHandler(true, 'O');
    auto remove = processor.AddHandler(false, kDelete);
    remove->SetCallback([&actions] { actions.push_back("remove file"); });
    // Re-enters the processor from inside a running callback, as a modal dialog's keys would.
    add->SetCallback([&] {
        actions.push_back("add files");
        // Delete is a plain shortcut; it fires here only because Ctrl was already released before
        // this callback ran.
        EXPECT_TRUE(processor.OnKeyDown(kDelete));
        // Without a new Ctrl-down, 'O' no longer matches the Ctrl shortcut.
        EXPECT_FALSE(processor.OnKeyDown('O'));
    });

    // Arms Ctrl so the following 'O' matches the Ctrl+O handler.
    processor.OnKeyDown(kCtrl);
    EXPECT_TRUE(processor.OnKeyDown('O'));
    EXPECT_EQ(actions, (std::vector<std::string>{"add files", "remove file"}));
}

} // namespace
