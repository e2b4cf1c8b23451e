#pragma once
#include "account/accountrecord.h"
#include "history/yourquotes.h"
#include "store/storenames.h"
#include "support/testcontext.h"

#include <QByteArray>
#include <QByteArrayList>

namespace brellow::test {

// The listing of quotes 1000 to 1000 + count - 1 as the shop sends it: one JSON string, each
// record of 18 fields followed by "~~~", flat sheets and booklets in turn.
inline QByteArray quoteListingReply(int count)
{
    QByteArray text = "[\"";
    for (int i = 0; i < count; ++i) {
        QByteArrayList fields(18);
        fields[0] = QByteArray::number(1000 + i);
        fields[1] = i % 2 ? "Booklet" : "Flat Sheet";
        fields[2] = "Front: Full Color, Back: Black";
        fields[3] = "100# C2S Cover 12x18";
        fields[4] = "3.5 x 2";
        fields[6] = "Folding,Lamination";
        fields[7] = "Gloss Coating";
        fields[9] = "1000";
        fields[10] = "24";
        fields[11] = "21";
        fields[12] = "48";
        fields[13] = "110.7";
        fields[14] = "100";
        fields[15] = "40";
        fields[17] = "customer" + QByteArray::number(i) + "@printbuyer.example";
        text += fields.join("---") + "~~~";
    }
    return text + "\"]";
}

// A broker signed in on this device who has seen the list's swipe hint before, so that the quote
// list opens on its listing alone.
inline void signInForHistory(TestContext& t)
{
    Store email = t->stores().open(emailSettingsStore);
    email.set(yourEmailKey, QStringLiteral("ann@print.example"));
    email.commit();
    t.credentials.write(accountPasswordKey, QStringLiteral("Zq7-unique-Pa55word"));
    Store dfn = t->stores().open(installLogStore);
    dfn.set(yourQuotes::hintShownKey, QStringLiteral("Yes"));
    dfn.commit();
}

}  // namespace brellow::test
