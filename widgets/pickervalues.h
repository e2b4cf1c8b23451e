#pragma once
#include <QString>
#include <optional>

namespace brellow {

// The paper picker's values that belong to the class rather than to one pop-up
// (context.picker()): the selected stock, kept after the pop-up closes until the next list is
// built, and the touch position remembered at the last step of a drag.
struct PickerValues
{
    std::optional<QString> returnData;
    int origYCord = 0;
};

}  // namespace brellow
