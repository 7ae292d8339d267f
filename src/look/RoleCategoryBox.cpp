#include "look/RoleCategoryBox.h"

#include "model/RoleVocabulary.h"

RoleCategoryBox::RoleCategoryBox()
{
    setTextWhenNothingSelected ("Category");

    const auto& names = roleCategoryNames();

    for (int i = 0; i < names.size(); ++i)
    {
        // The instruments start at the sixth category.
        if (i == 5)
            addSeparator();

        addItem (names[i], i + 1);
    }
}
