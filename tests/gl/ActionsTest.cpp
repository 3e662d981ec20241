// The named actions: every key the help names reaches its action, the help's rows stay within
// the four-view area, every panel widget of an action is in the panel's table, and an action
// does the same from each of its entries.
#include "../../app/Actions.h"
#include "../../app/Application.h"
#include "../../app/ControlPanel.h"
#include "../../app/Keyboard.h"
#include "../../app/MainWindow.h"
#include "../../view/ViewLayout.h"
#include "../ConsoleCapture.h"
#include "GlEnvironment.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>

namespace {

// A key as the help names it ("h", "CTRL+G", "blank", "Escape"), as GLUT delivers it.
struct Key {
    unsigned char key;
    bool ctrl, shift;
};
std::optional<Key> keyNamed(std::string name)
{
    Key k = {0, false, false};
    for (const auto& [prefix, flag] : {std::pair{"CTRL+", &k.ctrl}, {"SHIFT+", &k.shift}})
        while (name.rfind(prefix, 0) == 0) {
            *flag = true;
            name.erase(0, std::string(prefix).size());
        }
    if (name == "blank")
        k.key = ' ';
    else if (name == "Escape")
        k.key = 27;
    else if (name == "Delete")
        k.key = 127;
    else if (name.size() == 1)
        k.key = k.ctrl ? (unsigned char)(name[0] - 'A' + 1) : (unsigned char)name[0];
    else
        return std::nullopt;
    return k;
}

// What toggling the clipping plane may change.
struct ClippingState {
    ClipState clipState;
    ViewId clipView;
    bool renderRequested;
    bool operator==(const ClippingState& o) const
    {
        return clipState == o.clipState && clipView == o.clipView &&
               renderRequested == o.renderRequested;
    }
};
ClippingState halfPlacedThenToggled(void (*entry)())
{
    ViewState& views = app.viewer.views;
    views.clipState = PickSecondA;
    views.clipView = TopView;
    app.viewer.rayCast.renderRequested = false;
    entry();
    return {views.clipState, views.clipView, app.viewer.rayCast.renderRequested};
}

class Actions : public GlTest {};

} // namespace

TEST_F(Actions, EveryKeyOfTheHelpReachesItsAction)
{
    int keyed = 0;
    for (int i = 0; i < ACTION_COUNT; ++i) {
        const Action& a = action(ActionId(i));
        EXPECT_EQ(a.id, ActionId(i)) << "the table is in the order of its ids";
        if (!a.keys)
            continue;
        std::istringstream names(a.keys);
        for (std::string name; std::getline(names >> std::ws, name, ',');) {
            SCOPED_TRACE(name);
            const std::optional<Key> key = keyNamed(name);
            ASSERT_TRUE(key);
            // 'r' resets the slice view under the pointer, elsewhere the 3D view.
            const ViewId over = a.id == ResetSliceView ? SideView : NoView;
            EXPECT_EQ(actionForKey(key->key, key->ctrl, key->shift, over), std::optional(a.id));
            if (!key->ctrl && std::isalpha(key->key)) { // letters in either case
                EXPECT_EQ(actionForKey(std::toupper(key->key), false, false, over),
                          std::optional(a.id));
            }
            ++keyed;
        }
    }
    EXPECT_EQ(keyed, 23); // every name the help gives was read
    // CTRL+SHIFT+Z redoes too; a CTRL letter without CTRL, and a key of no action, run nothing.
    EXPECT_EQ(actionForKey(26, true, true), std::optional(RedoFunction));
    EXPECT_EQ(actionForKey(26, false, false), std::nullopt);
    EXPECT_EQ(actionForKey('q', false, false), std::nullopt);
}

TEST_F(Actions, TheHelpStaysWithinTheFourViewArea)
{
    const int W = 768 - PANEL_WIDTH, H = 768;
    const int stripRows = H - int(std::ceil(viewsHeightExact(H)));
    OffscreenTarget target(W, H);
    const auto strip = [&] {
        std::vector<unsigned char> pixels(std::size_t(W) * stripRows * 4);
        glReadPixels(0, 0, W, stripRows, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    const ConsoleCapture console;
    app.viewer.rayCast.renderRequested = false;
    display();
    const std::vector<unsigned char> without = strip();
    app.viewer.views.helpShown = true;
    display();
    EXPECT_EQ(strip(), without);
}

TEST_F(Actions, EveryPanelWidgetOfTheTableRunsItsAction)
{
    for (int i = 0; i < ACTION_COUNT; ++i) {
        const Action& a = action(ActionId(i));
        int widgets = 0;
        for (const PanelAction& entry : panelActions())
            widgets += entry.action == a.id;
        EXPECT_EQ(widgets, a.panel ? 1 : 0) << a.name;
    }
    // A row's widgets from the left, in the table's order.
    const std::vector<PanelAction>& table = panelActions();
    for (std::size_t n = 0; n < table.size(); ++n) {
        int place = 0;
        for (std::size_t m = 0; m < n; ++m)
            place += table[m].row == table[n].row;
        EXPECT_EQ(panelAction(table[n].row, place), table[n].action);
    }
    // The help lists every action that has keys, the pointer's gestures after them.
    const std::vector<HelpRow>& help = app.viewer.help;
    ASSERT_FALSE(help.empty());
    EXPECT_STREQ(help[1].input, action(ToggleHelp).keys);
    EXPECT_STREQ(help[1].action, action(ToggleHelp).name);
}

TEST_F(Actions, ClippingToggledByKeyOrByPanelEndsTheSameWay)
{
    const ClippingState byKey = halfPlacedThenToggled([] { KeyboardHandler('a', 0, 0); });
    const ClippingState byPanel =
        halfPlacedThenToggled([] { runAction(panelAction(ClippingCheckbox)); });
    EXPECT_EQ(byKey, byPanel);
    EXPECT_EQ(byKey, (ClippingState{NoClipPlane, NoView, true}));
    // And both start placing a new plane from none.
    app.viewer.views.clipState = NoClipPlane;
    KeyboardHandler('A', 0, 0);
    EXPECT_EQ(app.viewer.views.clipState, PickFirstA);
    app.viewer.views.clipState = NoClipPlane;
    runAction(panelAction(ClippingCheckbox));
    EXPECT_EQ(app.viewer.views.clipState, PickFirstA);
}
