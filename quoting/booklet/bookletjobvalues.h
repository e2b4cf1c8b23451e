#pragma once

namespace brellow {

// The booklet job as its screens hand it on to each other (context.bookletJob()): the entry
// choices, the layout and the last result. Only the finishing settings exist so far, and they
// keep nothing beyond their store; the entry and quote screens add their values here.
struct BookletJobValues
{
};

}  // namespace brellow
