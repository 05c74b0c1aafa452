/*
 * Scrolls the star field down one row each call, drawing it twice so no gap shows above.
 */
#include "star_field.h"

#include "game_data.h"
#include "records.h"

std::int32_t scrollOffset = 0;

void DrawStarField()
{
    DrawTableImage(kImageStarField, 0, scrollOffset - kScreenHeight);
    DrawTableImage(kImageStarField, 0, scrollOffset);
    scrollOffset = (scrollOffset + 1) % kScreenHeight;
}
