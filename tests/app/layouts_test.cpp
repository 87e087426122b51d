#include "app/all_layouts.h"
#include "output/layout.h"
#include "support/scenario.h"

namespace nivar {
namespace {

TEST(AllLayouts, EachPrintsItsSampleAndAnEmptyTable) {
    LayoutRegistry layouts;
    addAllLayouts(layouts);
    for (const QString& name : layouts.names()) {
        SCOPED_TRACE(name.toStdString());
        const Layout layout = renamed(layouts[name], {name});
        EXPECT_NO_THROW(EXPECT_FALSE(photographLayout(layout).isEmpty()));
        EXPECT_NO_THROW(Document(layout, {.layout = name, .isSample = true}));
    }
}

} // namespace
} // namespace nivar
