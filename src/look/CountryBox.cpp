#include "look/CountryBox.h"

#include "model/Countries.h"

CountryBox::CountryBox()
{
    const auto names = countryDisplayNames();

    for (int i = 0; i < names.size(); ++i)
    {
        if (names[i].isNotEmpty())
            addItem (names[i], i + 1);

        // The menu never gets two separators in a row.
        if (names[i] == "Spain")
            addSeparator();
    }
}
