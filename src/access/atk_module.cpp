// The accessibility module: the window's parts as ATK objects, exposed over AT-SPI 2 by the ATK
// bridge. The tree is built once, for every part the window can ever show; a step changes the
// scene's texts and numbers, and the objects answer from the scene and emit what changed.
//
// The tree: the application "Hearthledger", its frame, and in the frame the page tab list (a
// selection of the eight page tabs), the item menu as a list (a selection of its items), the
// view options as radio buttons, the link line as a link, the plot as a chart described by its
// figures, and on the Balances page the statistics as labels with text.
#include "access/module.h"

#include <atk-bridge.h>
#include <atk/atk.h>

#include <array>
#include <cstring>

namespace {

// What an object is in the window; the index counts tabs, items, options and statistics.
enum class Part { application, frame, tabList, tab, list, item, option, link, chart, statistic };

// The AtkObject must stay the first member: GObject allocates the whole struct and hands out a
// pointer to its start, which node() casts back.
struct Node {
    AtkObject parent;
    Part part;
    int index;
};

struct NodeClass {
    AtkObjectClass parent;
};

// Borrowed from the viewer, which refills the same scene and text buffers at each step. The
// objects read it whenever the bus asks, so it has to stay alive after start returns.
const HlAccessScene* scene = nullptr;
// Where a screen reader's choices go. Nothing here changes the scene on a request; the tree moves
// when the viewer next calls show.
HlAccessRequestHandler request = nullptr;

// The scene's numbers as last shown, to tell what a step changed.
struct Shown {
    // The -1 stands until start calls remember. show uses tab and item as indices into the object
    // arrays, so it needs a start before it.
    int tab = -1, item = -1, items = 0, options = 0, statistics = 0;
    // Bit i stands for option i, as in the scene's checkedOptions.
    unsigned checked = 0;
    // One of the objects below, not owned here; refStateSet compares against it to give the
    // focused state.
    AtkObject* focused = nullptr;
    // Copies, not pointers: the viewer writes new texts into the same buffers, so a kept pointer
    // would show the new text and no change would be found.
    std::array<std::array<char, 64>, hlAccessStatistics> texts{};
    std::array<char, 640> title{};
} shown;

// build makes these objects once, and the references it gets are kept here, so an object a screen
// reader still holds stays valid through every step.
AtkObject* application = nullptr;
AtkObject* frame = nullptr;
AtkObject* tabList = nullptr;
AtkObject* list = nullptr;
AtkObject* link = nullptr;
AtkObject* chart = nullptr;
// Filled to capacity whatever the page shows; the scene's counts decide how many are children at
// the moment.
std::array<AtkObject*, hlAccessTabs> tabs{};
std::array<AtkObject*, hlAccessItems> items{};
std::array<AtkObject*, hlAccessOptions> options{};
std::array<AtkObject*, hlAccessStatistics> statistics{};
AtkHyperlink* hyperlink = nullptr;

// Valid only for objects created by make, whose types all have Node as their instance struct.
Node* node(AtkObject* o) { return reinterpret_cast<Node*>(o); }

// The frame's children in order: the tab list, the list, the options shown, the link, the
// chart, the statistics shown.
int frameChildren() { return 4 + scene->optionCount + scene->statisticCount; }

// Peels the groups off one after another. With 3 options and 4 statistics, child 8 becomes 6, then
// 3 past the options, then 1 past the link and chart: statistics[1]. indexInParent computes the
// inverse, so a change of order has to be made in both, and in the offsets show passes to
// childrenChanged.
AtkObject* frameChild(int i)
{
    if (i == 0) return tabList;
    if (i == 1) return list;
    i -= 2;
    if (i < scene->optionCount) return options[static_cast<std::size_t>(i)];
    i -= scene->optionCount;
    if (i == 0) return link;
    if (i == 1) return chart;
    i -= 2;
    if (i < scene->statisticCount) return statistics[static_cast<std::size_t>(i)];
    return nullptr;
}

// The strings belong to the scene or are literals, so callers must not free them, and they hold
// only until the scene is next filled.
const char* nameOf(AtkObject* o)
{
    const Node* n = node(o);
    const auto i = static_cast<std::size_t>(n->index);
    switch (n->part) {
    case Part::application:
        return "Hearthledger";
    case Part::frame:
        return scene->title;
    case Part::tabList:
        return "Pages";
    case Part::tab:
        return scene->tabs[i];
    case Part::list:
        return scene->menuName;
    case Part::item:
        // An item past the count still exists as an object and may still be asked for its name.
        // The viewer leaves old pointers in the slots it does not use, so the count decides, not
        // the pointer.
        return n->index < scene->itemCount ? scene->items[i] : "";
    case Part::option:
        return n->index < scene->optionCount ? scene->options[i] : "";
    case Part::link:
        return scene->linkText;
    case Part::chart:
        return scene->chartName;
    case Part::statistic:
        return n->index < scene->statisticCount ? scene->statistics[i] : "";
    }
    return "";
}

const char* getName(AtkObject* o) { return nameOf(o); }

// The chosen year's statistics, said after the year as its description: the labels' texts,
// one after another.
std::array<char, hlAccessStatistics * 64 + 8> yearDescription{};

// Runs from remember, once scene points at the new step. Without statistics the result is empty,
// so items of pages that have none get no description. Four texts of 63 bytes take 252 bytes, 6
// for the separators and 1 for the end: 259 of the 264 that four statistics give.
void describeYear()
{
    yearDescription[0] = '\0';
    for (int k = 0; k < scene->statisticCount; ++k) {
        if (k) g_strlcat(yearDescription.data(), ", ", yearDescription.size());
        g_strlcat(yearDescription.data(), scene->statistics[k], yearDescription.size());
    }
}

const char* getDescription(AtkObject* o)
{
    const Node* n = node(o);
    if (n->part == Part::chart) return scene->chartDescription;
    if (n->part == Part::item && n->index == scene->chosenItem) return yearDescription.data();
    return "";
}

// Counts what the page shows now, not what the arrays hold. childAt and the selection take their
// bounds from it.
gint childCount(AtkObject* o)
{
    switch (node(o)->part) {
    case Part::application:
        return 1;
    case Part::frame:
        return frameChildren();
    case Part::tabList:
        return hlAccessTabs;
    case Part::list:
        return scene->itemCount;
    default:
        return 0;
    }
}

AtkObject* childAt(AtkObject* o, gint i)
{
    // This check keeps objects past the scene's counts out of the tree, and negative indices away
    // from the cast below.
    if (i < 0 || i >= childCount(o)) return nullptr;
    const auto k = static_cast<std::size_t>(i);
    switch (node(o)->part) {
    case Part::application:
        return frame;
    case Part::frame:
        return frameChild(i);
    case Part::tabList:
        return tabs[k];
    case Part::list:
        return items[k];
    default:
        return nullptr;
    }
}

// ATK's callers drop the reference they get from ref_child, so one is added for them; otherwise
// they would release the one kept in the globals.
AtkObject* refChild(AtkObject* o, gint i)
{
    AtkObject* child = childAt(o, i);
    return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

// With 3 options, the link is child 5, the chart 6 and the second statistic 4 + 3 + 1 = 8, the
// places where frameChild finds them.
gint indexInParent(AtkObject* o)
{
    const Node* n = node(o);
    switch (n->part) {
    case Part::application:
        return -1;
    case Part::frame:
    case Part::tabList:
        return 0;
    case Part::list:
        return 1;
    case Part::tab:
    case Part::item:
        return n->index;
    case Part::option:
        return 2 + n->index;
    case Part::link:
        return 2 + scene->optionCount;
    case Part::chart:
        return 3 + scene->optionCount;
    case Part::statistic:
        return 4 + scene->optionCount + n->index;
    }
    return -1;
}

// Turns the kind of focus the viewer names into an object. An item past the count, or no checked
// option, falls back to the current tab, so after build the result is not null.
AtkObject* focusedPart(int focus)
{
    if (focus == hlFocusItem && scene->chosenItem < scene->itemCount)
        return items[static_cast<std::size_t>(scene->chosenItem)];
    if (focus == hlFocusOption)
        for (int i = 0; i < scene->optionCount; ++i)
            if (scene->checkedOptions & (1u << i)) return options[static_cast<std::size_t>(i)];
    return tabs[static_cast<std::size_t>(scene->currentTab)];
}

// The set is made anew for each question and belongs to the caller. Nothing is stored in the
// objects, so the states follow the scene as soon as it changes.
AtkStateSet* refStateSet(AtkObject* o)
{
    AtkStateSet* set = atk_state_set_new();
    const Node* n = node(o);
    for (AtkStateType s :
         {ATK_STATE_VISIBLE, ATK_STATE_SHOWING, ATK_STATE_ENABLED, ATK_STATE_SENSITIVE})
        atk_state_set_add_state(set, s);
    switch (n->part) {
    case Part::frame:
        atk_state_set_add_state(set, ATK_STATE_ACTIVE);
        break;
    case Part::tab:
        atk_state_set_add_state(set, ATK_STATE_SELECTABLE);
        atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
        if (n->index == scene->currentTab) atk_state_set_add_state(set, ATK_STATE_SELECTED);
        break;
    case Part::item:
        atk_state_set_add_state(set, ATK_STATE_SELECTABLE);
        atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
        if (n->index == scene->chosenItem) atk_state_set_add_state(set, ATK_STATE_SELECTED);
        break;
    case Part::option:
        atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
        atk_state_set_add_state(set, ATK_STATE_CHECKABLE);
        // With checkedOptions 4, only bit 2 is set and only option 2 is checked.
        if (scene->checkedOptions & (1u << n->index))
            atk_state_set_add_state(set, ATK_STATE_CHECKED);
        break;
    case Part::link:
        atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
        break;
    case Part::list:
    case Part::statistic:
    case Part::chart:
        atk_state_set_add_state(set, ATK_STATE_READ_ONLY);
        break;
    default:
        break;
    }
    // The scene does not say where the focus is. remember sets shown.focused before show sends its
    // signals, so a question asked in answer to one gets the new focus.
    if (o == shown.focused) atk_state_set_add_state(set, ATK_STATE_FOCUSED);
    return set;
}

// The interfaces of the parts that have them.

// The tab list and the list: one selected child, the current tab or the chosen item.
int selectedIndex(AtkSelection* s)
{
    // Only these two parts are made with the selecting type, so anything but the tab list is the
    // item list.
    return node(ATK_OBJECT(s))->part == Part::tabList ? scene->currentTab : scene->chosenItem;
}

// Only passes the choice on: a child's position is also its tab or item number, so it goes to the
// viewer as it is. TRUE means the request was handed over, while the selected state changes with
// the scene.
gboolean addSelection(AtkSelection* s, gint i)
{
    if (i < 0 || i >= childCount(ATK_OBJECT(s))) return FALSE;
    request(node(ATK_OBJECT(s))->part == Part::tabList ? hlRequestTab : hlRequestItem, i);
    return TRUE;
}

AtkObject* refSelection(AtkSelection* s, gint i)
{
    // Here i counts the selected children, not all of them. With one selection at most, only 0 can
    // name one.
    if (i != 0) return nullptr;
    return refChild(ATK_OBJECT(s), selectedIndex(s));
}

gint selectionCount(AtkSelection* s)
{
    // A chosen item past the end of the list counts as no selection, in step with refSelection,
    // which returns null for it.
    return selectedIndex(s) < childCount(ATK_OBJECT(s)) ? 1 : 0;
}

gboolean isChildSelected(AtkSelection* s, gint i) { return i == selectedIndex(s); }

void selectionInit(AtkSelectionIface* iface)
{
    // The entries for clearing or removing a selection stay unset, and ATK answers FALSE for those
    // itself.
    iface->add_selection = addSelection;
    iface->ref_selection = refSelection;
    iface->get_selection_count = selectionCount;
    iface->is_child_selected = isChildSelected;
}

// A radio button's click checks it; the link's opens its address.
gint actionCount(AtkAction*) { return 1; }

// Shared by the option and link types. As with a selection, the viewer is asked and the checked
// state follows with the next show.
gboolean doAction(AtkAction* a, gint i)
{
    if (i != 0) return FALSE;
    const Node* n = node(ATK_OBJECT(a));
    if (n->part == Part::option) request(hlRequestOption, n->index);
    if (n->part == Part::link) request(hlRequestLink, 0);
    return TRUE;
}

const gchar* actionName(AtkAction* a, gint i)
{
    if (i != 0) return nullptr;
    return node(ATK_OBJECT(a))->part == Part::link ? "jump" : "click";
}

void actionInit(AtkActionIface* iface)
{
    iface->get_n_actions = actionCount;
    iface->do_action = doAction;
    iface->get_name = actionName;
}

// A statistic's text: its label and figure as the page prints them.
const char* statisticText(AtkText* t) { return nameOf(ATK_OBJECT(t)); }

gint utf8Length(const char* s) { return static_cast<gint>(g_utf8_strlen(s, -1)); }

// Offsets count characters, not bytes, and the caller frees the result. The end is settled first,
// so the start can be held to it: for 7 characters, (2, -1) gives 2 to 7, and (9, 3) gives 3 to 3,
// an empty text.
gchar* getText(AtkText* t, gint start, gint end)
{
    const char* s = statisticText(t);
    const gint length = utf8Length(s);
    if (end < 0 || end > length) end = length;
    if (start < 0) start = 0;
    if (start > end) start = end;
    return g_utf8_substring(s, start, end);
}

gint characterCount(AtkText* t) { return utf8Length(statisticText(t)); }

gunichar characterAt(AtkText* t, gint offset)
{
    const char* s = statisticText(t);
    // Stepping to an offset past the end would read beyond the terminating zero.
    if (offset < 0 || offset >= utf8Length(s)) return 0;
    return g_utf8_get_char(g_utf8_offset_to_pointer(s, offset));
}

gint caretOffset(AtkText*) { return 0; }

void textInit(AtkTextIface* iface)
{
    iface->get_text = getText;
    iface->get_character_count = characterCount;
    iface->get_character_at_offset = characterAt;
    iface->get_caret_offset = caretOffset;
}

// The frame is a window, which a screen reader follows as it is activated.
void windowInit(AtkWindowIface*) {}

// The link's hyperlink: one anchor, the address shown.
struct Link {
    AtkHyperlink parent;
};
struct LinkClass {
    AtkHyperlinkClass parent;
};

// ATK's callers free the address, so they get a copy and not the scene's own buffer.
gchar* linkUri(AtkHyperlink*, gint i) { return i == 0 ? g_strdup(scene->linkAddress) : nullptr; }
AtkObject* linkObject(AtkHyperlink*, gint i) { return i == 0 ? link : nullptr; }
// The link covers its whole text, from 0 to its length in characters.
gint linkEnd(AtkHyperlink*) { return utf8Length(scene->linkText); }
gint linkStart(AtkHyperlink*) { return 0; }
gboolean linkValid(AtkHyperlink*) { return TRUE; }
gint linkAnchors(AtkHyperlink*) { return 1; }

void linkClassInit(gpointer klass, gpointer)
{
    auto* c = static_cast<AtkHyperlinkClass*>(klass);
    c->get_uri = linkUri;
    c->get_object = linkObject;
    c->get_end_index = linkEnd;
    c->get_start_index = linkStart;
    c->is_valid = linkValid;
    c->get_n_anchors = linkAnchors;
}

// The caller releases what it gets, so the one hyperlink object is handed out with a reference
// added.
AtkHyperlink* refHyperlink(AtkHyperlinkImpl*) { return ATK_HYPERLINK(g_object_ref(hyperlink)); }

void hyperlinkImplInit(AtkHyperlinkImplIface* iface) { iface->get_hyperlink = refHyperlink; }

// The types: one class of object, registered once per set of interfaces a part has.
void nodeClassInit(gpointer klass, gpointer)
{
    // Runs once for each type registered by nodeType, as each has its own class struct. All get
    // the same methods, and these tell the parts apart by the node's part.
    auto* c = static_cast<AtkObjectClass*>(klass);
    c->get_name = getName;
    c->get_description = getDescription;
    c->get_n_children = childCount;
    c->ref_child = refChild;
    c->get_index_in_parent = indexInParent;
    c->ref_state_set = refStateSet;
}

// GObject refuses a type name registered before, so each name can be used once in a process. The
// interfaces are added before the first object of the type is made.
GType nodeType(const char* name, std::initializer_list<std::pair<GType, GInterfaceInitFunc>> ifaces)
{
    // There is no instance initialiser: GObject hands out zeroed memory, and make fills in the
    // part and index.
    const GTypeInfo info{sizeof(NodeClass), nullptr,      nullptr, nodeClassInit, nullptr,
                         nullptr,           sizeof(Node), 0,       nullptr,       nullptr};
    const GType type =
        g_type_register_static(ATK_TYPE_OBJECT, name, &info, static_cast<GTypeFlags>(0));
    for (const auto& [iface, init] : ifaces) {
        const GInterfaceInfo ii{init, nullptr, nullptr};
        g_type_add_interface_static(type, iface, &ii);
    }
    return type;
}

template <typename Iface> GInterfaceInitFunc initOf(void (*init)(Iface*))
{
    return reinterpret_cast<GInterfaceInitFunc>(reinterpret_cast<void (*)()>(init));
}

// The parent is only the way up. The way down goes through childAt, so an object made here also
// needs its place there and in indexInParent. The reference returned belongs to the caller, which
// keeps it in a global.
AtkObject* make(GType type, Part part, int index, AtkRole role, AtkObject* parent)
{
    AtkObject* o = ATK_OBJECT(g_object_new(type, nullptr));
    node(o)->part = part;
    node(o)->index = index;
    o->role = role;
    if (parent) atk_object_set_parent(o, parent);
    return o;
}

// The toolkit's answers: the root of the tree, and the toolkit's name.
AtkObject* root() { return application; }
const gchar* toolkitName() { return "Hearthledger"; }
const gchar* toolkitVersion() { return HL_VERSION; }

// Must run only once, as it registers type names and fills the globals. Parents are made before
// their children, which need them as an argument.
void build()
{
    const GType plain = nodeType("HlPart", {});
    const GType window = nodeType("HlWindow", {{ATK_TYPE_WINDOW, initOf(windowInit)}});
    const GType selecting = nodeType("HlSelecting", {{ATK_TYPE_SELECTION, initOf(selectionInit)}});
    const GType acting = nodeType("HlActing", {{ATK_TYPE_ACTION, initOf(actionInit)}});
    // The link has both interfaces: the action lets a screen reader follow it, the hyperlink lets
    // it read the address.
    const GType linking =
        nodeType("HlLinking", {{ATK_TYPE_ACTION, initOf(actionInit)},
                               {ATK_TYPE_HYPERLINK_IMPL, initOf(hyperlinkImplInit)}});
    const GType texted = nodeType("HlTexted", {{ATK_TYPE_TEXT, initOf(textInit)}});
    const GTypeInfo linkInfo{sizeof(LinkClass), nullptr,      nullptr, linkClassInit, nullptr,
                             nullptr,           sizeof(Link), 0,       nullptr,       nullptr};
    const GType linkType = g_type_register_static(ATK_TYPE_HYPERLINK, "HlHyperlink", &linkInfo,
                                                  static_cast<GTypeFlags>(0));

    application = make(plain, Part::application, 0, ATK_ROLE_APPLICATION, nullptr);
    frame = make(window, Part::frame, 0, ATK_ROLE_FRAME, application);
    tabList = make(selecting, Part::tabList, 0, ATK_ROLE_PAGE_TAB_LIST, frame);
    for (int i = 0; i < hlAccessTabs; ++i)
        tabs[static_cast<std::size_t>(i)] = make(plain, Part::tab, i, ATK_ROLE_PAGE_TAB, tabList);
    list = make(selecting, Part::list, 0, ATK_ROLE_LIST, frame);
    for (int i = 0; i < hlAccessItems; ++i)
        items[static_cast<std::size_t>(i)] = make(plain, Part::item, i, ATK_ROLE_LIST_ITEM, list);
    for (int i = 0; i < hlAccessOptions; ++i)
        options[static_cast<std::size_t>(i)] =
            make(acting, Part::option, i, ATK_ROLE_RADIO_BUTTON, frame);
    link = make(linking, Part::link, 0, ATK_ROLE_LINK, frame);
    hyperlink = ATK_HYPERLINK(g_object_new(linkType, nullptr));
    chart = make(plain, Part::chart, 0, ATK_ROLE_CHART, frame);
    for (int i = 0; i < hlAccessStatistics; ++i)
        statistics[static_cast<std::size_t>(i)] =
            make(texted, Part::statistic, i, ATK_ROLE_LABEL, frame);

    // ATK asks this class for the root, so its methods have to be in place before start sets up
    // the bridge. The class reference is kept, which keeps the replaced methods in force.
    auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
    util->get_root = root;
    util->get_toolkit_name = toolkitName;
    util->get_toolkit_version = toolkitVersion;
}

// Records the scene as the state to compare the next step with. scene must be set before the call,
// as the focus and the year's description are worked out from it.
void remember(int focus)
{
    shown.tab = scene->currentTab;
    shown.item = scene->chosenItem;
    shown.items = scene->itemCount;
    shown.options = scene->optionCount;
    shown.statistics = scene->statisticCount;
    shown.checked = scene->checkedOptions;
    shown.focused = focusedPart(focus);
    g_strlcpy(shown.title.data(), scene->title, shown.title.size());
    describeYear();
    // Slots past the count are stored as empty, so that leaving the page with statistics shows up
    // as each text becoming empty.
    for (std::size_t k = 0; k < hlAccessStatistics; ++k) {
        const char* text = static_cast<int>(k) < scene->statisticCount ? scene->statistics[k] : "";
        g_strlcpy(shown.texts[k].data(), text, shown.texts[k].size());
    }
}

// On false the viewer keeps no module and makes no further calls here.
bool start(const HlAccessScene* s, HlAccessRequestHandler handler)
{
    scene = s;
    request = handler;
    build();
    remember(hlFocusTab);
    // GLib wants the context's prepare, query, check and dispatch called by the thread that owns
    // it. Acquiring fails if another thread has it.
    if (!g_main_context_acquire(g_main_context_default())) return false;
    if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) return false;
    // Sent after the bridge is set up, since a signal emitted earlier would reach no listener.
    g_signal_emit_by_name(frame, "activate");
    return true;
}

// The children a count's change adds or removes, from a parent that keeps its order.
void childrenChanged(AtkObject* parent, int from, int before, int after, AtkObject* (*childOf)(int))
{
    // Only the tail changes, so at most one of the loops runs. Going from 5 items to 3 announces 3
    // and 4 as removed, by their positions in the old list. The object goes along in the signal,
    // as a removed child can no longer be found by index.
    for (int i = after; i < before; ++i)
        g_signal_emit_by_name(parent, "children-changed::remove", from + i, childOf(i));
    for (int i = before; i < after; ++i)
        g_signal_emit_by_name(parent, "children-changed::add", from + i, childOf(i));
}

// Names are worked out when asked for, so a notification is all a change needs.
void nameChanged(AtkObject* o) { g_object_notify(G_OBJECT(o), "accessible-name"); }

// before is the copy taken at the last step. Lengths are in characters: "Max 5" becoming "Max 12"
// sends a removal of 5 and an insertion of 6, both at 0. An empty side sends no signal.
void statisticChanged(std::size_t k, const char* before)
{
    AtkObject* label = statistics[k];
    const char* now = static_cast<int>(k) < scene->statisticCount ? scene->statistics[k] : "";
    if (std::strcmp(before, now) == 0) return;
    // The whole text goes and the new comes, as a label set anew says.
    if (*before) g_signal_emit_by_name(label, "text-remove", 0, utf8Length(before), before);
    if (*now) g_signal_emit_by_name(label, "text-insert", 0, utf8Length(now), now);
    nameChanged(label);
}

void show(const HlAccessScene* s, int focus)
{
    scene = s;
    // A full copy, since remember overwrites shown on the next line. It comes before all signals,
    // so that whoever asks back while handling one finds the focus and the year's description
    // already new.
    const Shown before = shown;
    remember(focus);
    if (std::strcmp(before.title.data(), shown.title.data()) != 0) nameChanged(frame);
    const bool newTab = scene->currentTab != before.tab;
    // With a new tab, the same item number means another item, so it counts as new too.
    const bool newItem = newTab || scene->chosenItem != before.item;

    // The options come before the statistics, whose positions depend on how many options there
    // are. Both are announced in the order in which the frame's children shift.
    childrenChanged(frame, 2, before.options, scene->optionCount,
                    [](int i) { return options[static_cast<std::size_t>(i)]; });
    childrenChanged(list, 0, before.items, scene->itemCount,
                    [](int i) { return items[static_cast<std::size_t>(i)]; });
    if (newTab) {
        atk_object_notify_state_change(tabs[static_cast<std::size_t>(before.tab)],
                                       ATK_STATE_SELECTED, FALSE);
        atk_object_notify_state_change(tabs[static_cast<std::size_t>(scene->currentTab)],
                                       ATK_STATE_SELECTED, TRUE);
        g_signal_emit_by_name(tabList, "selection-changed");
        // The same objects now stand for the new page's items and options, so those that were
        // there before have to be announced under their new names.
        for (int i = 0; i < scene->itemCount; ++i) nameChanged(items[static_cast<std::size_t>(i)]);
        for (int i = 0; i < scene->optionCount; ++i)
            nameChanged(options[static_cast<std::size_t>(i)]);
        nameChanged(link);
    }
    if (newItem) {
        // The old number is checked against the old count, the list it was chosen in. On a new tab
        // with the same number, one object is told unselected and then selected.
        if (before.item < before.items && (newTab || before.item != scene->chosenItem))
            atk_object_notify_state_change(items[static_cast<std::size_t>(before.item)],
                                           ATK_STATE_SELECTED, FALSE);
        atk_object_notify_state_change(items[static_cast<std::size_t>(scene->chosenItem)],
                                       ATK_STATE_SELECTED, TRUE);
        // A new page's list is new as a whole, not a choice made in it: a screen reader
        // announces a selection changed as the household's.
        if (!newTab) g_signal_emit_by_name(list, "selection-changed");
    }
    for (int i = 0; i < hlAccessOptions; ++i) {
        const unsigned bit = 1u << i;
        // Exclusive or leaves the bits that differ: from 1 to 4 gives 5, so option 0 is told
        // unchecked and option 2 checked. The loop covers all slots, so an option that has just
        // left the page is told too.
        if ((before.checked ^ scene->checkedOptions) & bit)
            atk_object_notify_state_change(options[static_cast<std::size_t>(i)], ATK_STATE_CHECKED,
                                           (scene->checkedOptions & bit) != 0);
    }
    // Sent at every call, even one for a new title alone: no copy of the chart's texts is kept to
    // compare with.
    nameChanged(chart);
    g_object_notify(G_OBJECT(chart), "accessible-description");
    // Uses the new option count, as the options' change has been announced above. With options
    // going from 3 to 2 and 4 statistics leaving, the statistics are removed at 6 to 9.
    const int statisticsFrom = 4 + scene->optionCount;
    childrenChanged(frame, statisticsFrom, before.statistics, scene->statisticCount,
                    [](int i) { return statistics[static_cast<std::size_t>(i)]; });
    // Comes after the labels were added, so a text change concerns a label already announced.
    for (std::size_t k = 0; k < hlAccessStatistics; ++k)
        statisticChanged(k, before.texts[k].data());
    // Compares objects, so a step that leaves the focus on the same one sends nothing. Otherwise
    // the old one loses the focus before the new one gains it.
    if (shown.focused != before.focused) {
        if (before.focused)
            atk_object_notify_state_change(before.focused, ATK_STATE_FOCUSED, FALSE);
        atk_object_notify_state_change(shown.focused, ATK_STATE_FOCUSED, TRUE);
    }
}

// Carries the priority found by prepare over to dispatch, as GLib's check must be given the same
// value as its query.
gint priority = 0;

// First half of a pass of GLib's main loop, with the polling left to the caller. dispatch must
// follow with the same descriptors once they have been polled.
int prepare(pollfd* fds, int room, int* timeoutMs)
{
    GMainContext* context = g_main_context_default();
    g_main_context_prepare(context, &priority);
    int wait = -1;
    // A GPollFD is laid out as a pollfd, as GLib polls with poll().
    static_assert(sizeof(GPollFD) == sizeof(pollfd));
    const gint count =
        g_main_context_query(context, priority, &wait, reinterpret_cast<GPollFD*>(fds), room);
    // A negative wait means no limit on either side, so the shorter real one wins: -1 and 40 give
    // 40, 10 and 40 give 10.
    if (wait >= 0 && (*timeoutMs < 0 || wait < *timeoutMs)) *timeoutMs = wait;
    // GLib returns how many descriptors it needs, which can be more than it had room to write; the
    // caller gets the number actually filled in.
    return count < room ? count : room;
}

// Worth calling even with no descriptor ready, as the check also finds timers that have run out.
// The screen reader's questions are answered from here, on the caller's thread, and its choices
// reach the request handler the same way.
void dispatch(pollfd* fds, int count)
{
    GMainContext* context = g_main_context_default();
    if (g_main_context_check(context, priority, reinterpret_cast<GPollFD*>(fds), count))
        g_main_context_dispatch(context);
}

// Gives back the ownership taken in start, so it belongs once after a start that succeeded, on the
// same thread.
void stop() { g_main_context_release(g_main_context_default()); }

// Filled by position, so the order must be that of the struct's members.
const HlAccessModule module{start, show, prepare, dispatch, stop};

} // namespace

// C linkage and default visibility let dlsym find the function by its plain name. The table it
// returns is static, so the pointer holds as long as the module stays loaded.
extern "C" __attribute__((visibility("default"))) const HlAccessModule*
hearthledger_access_module(void)
{
    return &module;
}
