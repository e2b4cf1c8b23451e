#pragma once
#include "ui/screen.h"

namespace brellow {

// The flat-sheet quote screen: quantity, one coating and three extra operations on top of the job
// the entry screen described; Calculate prices it.
class FlatSheetSpecs2 : public Screen
{
    Q_OBJECT

public:
    explicit FlatSheetSpecs2(AppContext& context, QObject* parent = nullptr);

signals:
    // StartOverBtn clicked: the entry screen ends the job.
    void startOverRequested();
};

}  // namespace brellow
