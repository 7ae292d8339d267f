#pragma once

/** Opens the service's identifier-codes page ("get-codes") in the default
    browser, or tells the user where to find it when no browser opens. */
void openIdentifierCodesPage();

