// The view state, at its start values; see ViewState.h.
#include "ViewState.h"

#include <chrono>

double noticeClock()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void showNotice(ViewState& view, const std::string& line, double now)
{
    view.noticeText = line;
    view.noticeEnd = now + NOTICE_SECONDS;
}

std::string noticeAt(const ViewState& view, double now)
{
    return now < view.noticeEnd ? view.noticeText : std::string();
}
