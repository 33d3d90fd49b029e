// The seam between the viewer and its accessibility module, a shared object loaded only when an
// accessibility bus is there: what the window shows as texts (the scene), and the module's
// functions. Plain C types alone, so that neither side sees the other's libraries.
#pragma once

#include <poll.h>

extern "C" {

// The most of each kind of part the window ever shows.
enum { hlAccessTabs = 8, hlAccessItems = 16, hlAccessOptions = 3, hlAccessStatistics = 4 };

// What the window shows, every text in UTF-8 and valid until the next call of show.
struct HlAccessScene {
    const char* title;
    const char* tabs[hlAccessTabs];
    int currentTab;
    const char* menuName; // the item menu's name: "Year" on the Balances page, else "Item"
    int itemCount;
    const char* items[hlAccessItems];
    int chosenItem;
    int optionCount;
    const char* options[hlAccessOptions];
    unsigned checkedOptions; // one bit per option, option 0 the lowest
    const char* linkText;    // the line as shown
    const char* linkAddress; // the address it opens
    const char* chartName;
    const char* chartDescription; // the page's figures as a table, tab-separated
    int statisticCount;           // 4 on the Balances page, else 0
    const char* statistics[hlAccessStatistics];
};

// Which part a step of the view leaves the keyboard's attention on, for the screen reader to
// say: the current tab, the chosen item, or the checked option.
enum HlAccessFocus { hlFocusTab = 0, hlFocusItem = 1, hlFocusOption = 2 };

// What a screen reader may ask of the window, as the keys and clicks do.
enum HlAccessRequest {
    hlRequestTab = 0,
    hlRequestItem = 1,
    hlRequestOption = 2,
    hlRequestLink = 3
};
typedef void (*HlAccessRequestHandler)(int request, int index);

struct HlAccessModule {
    // Builds the whole tree for the scene and connects it to the bus: false when it cannot.
    bool (*start)(const HlAccessScene* scene, HlAccessRequestHandler handler);
    // The scene after a step: updates the tree in place and emits the changes' events.
    void (*show)(const HlAccessScene* scene, int focus);
    // The main context's descriptors for the pass's poll, at most room of them; *timeoutMs
    // is lowered to the context's own wait (-1, no wait of its own, leaves it).
    int (*prepare)(struct pollfd* fds, int room, int* timeoutMs);
    // After the poll: dispatches what became ready.
    void (*dispatch)(struct pollfd* fds, int count);
    void (*stop)(void);
};

// The one symbol the module exports.
const HlAccessModule* hearthledger_access_module(void);
#define HL_ACCESS_ENTRY "hearthledger_access_module"
}
