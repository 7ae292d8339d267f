/*
 * Opens the service's get-codes page. When no browser opens, it shows the address without its
 * scheme for the user to type.
 */
#include "editor/IdentifierCodesPage.h"
#include "ui/Dialogs.h"
#include "service/ServiceAddress.h"

void openIdentifierCodesPage()
{
    auto address = serviceRootUrl() + "get-codes";

    if (Dialogs::get().openLink (juce::URL (address)))
        return;

    showMessage ("Your internet browser could not be opened",
                 "To get more info about identifier codes, please visit "
                     + address.fromFirstOccurrenceOf ("://", false, false));
}
