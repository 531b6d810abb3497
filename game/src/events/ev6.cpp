// Stage 6's taps, and the two that belong to its story elsewhere: the final bottle in stage 1
// and the review prompt on the title.
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "game/main_object.hpp"

namespace game {

void main_object::ev6(const std::string& en) {
    engine::log_line("イベント呼ばれた6 " + en);
    get_world().res().release_unused();

    if (en == "g0604it_review_yes") {
        auto& dev = get_world().dev();
        switch (dev.platform()) {
            case engine::platform_kind::android:
                engine::log_line("Android ストアページ");
                dev.open_url(store_url_android);
                break;
            case engine::platform_kind::ios:
                engine::log_line("iOS ストアページ");
                dev.open_url(store_url_ios);
                break;
            case engine::platform_kind::other:
                engine::log_line("プラットフォーム不明 ");
                break;
        }
    }
}

}  // namespace game
