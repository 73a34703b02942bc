/*
 * Hooks the news screens into the shared tab roots, flagging popped ones itself.
 */
#include "news/KTNewsTabRoots.h"

#include "news/KTUIMainNewsController.h"
#include "shell/kpTabRoots.h"

void InstallNewsTabRoots() {
    auto& roots = TabRoots();
    roots.news = [] { return std::make_shared<KTUIMainNewsController>(); };
    // Copied before being replaced, so other kinds of screen still reach the earlier hook.
    auto previous = roots.markPreReleased;
    roots.markPreReleased = [previous](ui::ViewController& screen) {
        if (auto* news = dynamic_cast<KTUIBaseNewsController*>(&screen))
            news->setPreReleased(true);
        else if (previous)
            previous(screen);
    };
}
