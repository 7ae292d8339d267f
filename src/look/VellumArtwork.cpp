#include "look/VellumArtwork.h"

namespace
{
    juce::String number (float value)
    {
        return juce::String (value, 2);
    }

    juce::String hex (juce::Colour colour)
    {
        return "#" + colour.toDisplayString (false).toLowerCase();
    }
}

juce::String VellumArtwork::logoSvg()
{
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 359.7 102.6"><circle cx="47.1" cy="51.3" r="43.1" fill="none" stroke="#29abe2" stroke-width="5"/><g fill="#29abe2"><rect x="23.4" y="42.7" width="5.3" height="17.2" rx="1.5"/><rect x="33.9" y="34.1" width="5.3" height="34.5" rx="1.5"/><rect x="44.5" y="29.8" width="5.3" height="43.1" rx="1.5"/><rect x="55" y="37.3" width="5.3" height="28" rx="1.5"/><rect x="65.5" y="44.8" width="5.3" height="12.9" rx="1.5"/></g><path d="M108.2 31.8 L122.1 70.8 L136 31.8 M175 31.8 L150 31.8 L150 70.8 L175 70.8 M150 51.3 L169.5 51.3 M191.7 31.8 L191.7 70.8 L216.8 70.8 M233.5 31.8 L233.5 70.8 L258.6 70.8 M275.3 31.8 L275.3 59.7 L280.8 68 L289.2 70.8 L297.6 68 L303.1 59.7 L303.1 31.8 M317 70.8 L317 31.8 L333.8 56.9 L350.5 31.8 L350.5 70.8" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/></svg>)svg";
}

juce::String VellumArtwork::footerLogoSvg()
{
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 653.8 142.6"><circle cx="63.9" cy="71.3" r="59.9" fill="none" stroke="#29abe2" stroke-width="6"/><g fill="#29abe2"><rect x="31" y="59.3" width="7.3" height="24" rx="1.5"/><rect x="45.6" y="47.3" width="7.3" height="47.9" rx="1.5"/><rect x="60.2" y="41.4" width="7.3" height="59.9" rx="1.5"/><rect x="74.9" y="51.8" width="7.3" height="38.9" rx="1.5"/><rect x="89.5" y="62.3" width="7.3" height="18" rx="1.5"/></g><path d="M141.8 27.1 L161.1 81.3 L180.5 27.1 M234.7 27.1 L199.8 27.1 L199.8 81.3 L234.7 81.3 M199.8 54.2 L226.9 54.2 M257.9 27.1 L257.9 81.3 L292.7 81.3 M316 27.1 L316 81.3 L350.8 81.3 M374 27.1 L374 65.8 L381.8 77.4 L393.4 81.3 L405 77.4 L412.7 65.8 L412.7 27.1 M432.1 81.3 L432.1 27.1 L455.3 61.9 L478.5 27.1 L478.5 81.3" fill="none" stroke="#e9e9e9" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/><path d="M143.8 118.5 L143.8 94.1 L156 94.1 L161.2 97.6 L161.2 102.8 L156 106.3 L143.8 106.3 M171.7 94.1 L171.7 111.5 L175.1 116.8 L180.4 118.5 L185.6 116.8 L189.1 111.5 L189.1 94.1 M199.5 94.1 L199.5 118.5 L211.7 118.5 L216.9 115 L216.9 109.8 L211.7 106.3 L199.5 106.3 M199.5 94.1 L210 94.1 L215.2 97.6 L215.2 102.8 L210 106.3 M227.4 94.1 L227.4 118.5 L243.1 118.5 M257 94.1 L257 118.5 M286.6 95.9 L281.4 94.1 L274.4 94.1 L269.2 97.6 L269.2 102.8 L274.4 106.3 L281.4 106.3 L286.6 109.8 L286.6 115 L281.4 118.5 L274.4 118.5 L269.2 116.8 M297.1 94.1 L297.1 118.5 M314.5 94.1 L314.5 118.5 M297.1 106.3 L314.5 106.3 M340.6 94.1 L324.9 94.1 L324.9 118.5 L340.6 118.5 M324.9 106.3 L337.1 106.3 M352.8 118.5 L352.8 94.1 L365 94.1 L370.2 97.6 L370.2 102.8 L365 106.3 L352.8 106.3 M363.2 106.3 L370.2 118.5" fill="none" stroke="#29abe2" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/></svg>)svg";
}

juce::String VellumArtwork::loginLogoSvg()
{
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 357.6 99.2"><circle cx="45.7" cy="49.6" r="41.7" fill="none" stroke="#29abe2" stroke-width="5"/><g fill="#29abe2"><rect x="22.7" y="41.3" width="5.1" height="16.7" rx="1.5"/><rect x="32.9" y="32.9" width="5.1" height="33.3" rx="1.5"/><rect x="43.1" y="28.8" width="5.1" height="41.7" rx="1.5"/><rect x="53.3" y="36.1" width="5.1" height="27.1" rx="1.5"/><rect x="63.5" y="43.4" width="5.1" height="12.5" rx="1.5"/></g><path d="M105.3 30.8 L118.8 68.4 L132.3 30.8 M169.9 30.8 L145.7 30.8 L145.7 68.4 L169.9 68.4 M145.7 49.6 L164.6 49.6 M186.1 30.8 L186.1 68.4 L210.3 68.4 M226.5 30.8 L226.5 68.4 L250.7 68.4 M266.9 30.8 L266.9 57.7 L272.3 65.8 L280.3 68.4 L288.4 65.8 L293.8 57.7 L293.8 30.8 M307.3 68.4 L307.3 30.8 L323.4 55 L339.6 30.8 L339.6 68.4" fill="none" stroke="#333434" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/></svg>)svg";
}

juce::String VellumArtwork::recordingIconSvg()
{
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 110 100"><g fill="#29abe2"><rect x="2" y="38.5" width="5" height="23" rx="2.5"/><rect x="12.1" y="29.3" width="5" height="41.4" rx="2.5"/><rect x="22.2" y="17.8" width="5" height="64.4" rx="2.5"/><rect x="32.3" y="8.6" width="5" height="82.8" rx="2.5"/><rect x="42.4" y="22.4" width="5" height="55.2" rx="2.5"/><rect x="52.5" y="4" width="5" height="92" rx="2.5"/><rect x="62.6" y="15.5" width="5" height="69" rx="2.5"/><rect x="72.7" y="27" width="5" height="46" rx="2.5"/><rect x="82.8" y="10.9" width="5" height="78.2" rx="2.5"/><rect x="92.9" y="31.6" width="5" height="36.8" rx="2.5"/><rect x="103" y="40.8" width="5" height="18.4" rx="2.5"/></g></svg>)svg";
}

juce::String VellumArtwork::closeIconSvg (float opacity)
{
    return juce::String (R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 161.7 160.6"><path fill="#000000" fill-opacity="OPACITY" fill-rule="evenodd" d="M2.8 80.3 A78 78 0 1 1 158.8 80.3 A78 78 0 1 1 2.8 80.3 Z M102.1 44.9 L116.2 59.1 L95 80.3 L116.2 101.5 L102.1 115.7 L80.8 94.4 L59.6 115.7 L45.5 101.5 L66.7 80.3 L45.5 59.1 L59.6 44.9 L80.8 66.2 Z"/></svg>)svg").replace ("OPACITY", number (opacity));
}

juce::String VellumArtwork::addIconSvg (float circleOpacity)
{
    return juce::String (R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 69.5 69.7">)svg"
                         R"svg(<circle cx="34.75" cy="34.85" r="31.5" fill="#75beed" fill-opacity="OPACITY"/>)svg"
                         R"svg(<path d="M34.75 18.5 V51.2 M18.4 34.85 H51.1" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>)svg"
                         R"svg(</svg>)svg")
        .replace ("OPACITY", number (circleOpacity));
}

juce::String VellumArtwork::chevronUpSvg()
{
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 320 512">)svg"
           R"svg(<path fill="#29abe2" d="M160 150 L300 290 L255 335 L160 240 L65 335 L20 290 Z"/></svg>)svg";
}

juce::String VellumArtwork::chevronDownSvg()
{
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 320 512">)svg"
           R"svg(<path fill="#29abe2" d="M160 362 L300 222 L255 177 L160 272 L65 177 L20 222 Z"/></svg>)svg";
}

juce::String VellumArtwork::trashIconSvg (juce::Colour colour)
{
    return juce::String (R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">)svg"
                         R"svg(<g fill="none" stroke="COLOUR" stroke-width="2" stroke-linecap="round" stroke-linejoin="round">)svg"
                         R"svg(<path d="M3 6 H21"/><path d="M9 6 V4 H15 V6"/>)svg"
                         R"svg(<rect x="5" y="6" width="14" height="15" rx="2"/>)svg"
                         R"svg(<path d="M10 10 V17"/><path d="M14 10 V17"/></g></svg>)svg")
        .replace ("COLOUR", hex (colour));
}

juce::String VellumArtwork::helpIconSvg (float ringOpacity, float markOpacity)
{
    return juce::String (R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 151.6 151.6">)svg"
                         R"svg(<circle cx="75.8" cy="75.8" r="68" fill="none" stroke="#919191" stroke-width="9" stroke-opacity="RING"/>)svg"
                         R"svg(<g fill="#47a0ec" fill-opacity="MARK">)svg"
                         R"svg(<path d="M52 58 C52 42 63 33 77 33 C92 33 101 43 101 55 C101 67 93 72 86 77 C81 80 80 83 80 90 V94 H70 V88 C70 79 73 74 80 69 C87 64 90 61 90 55 C90 48 85 43 77 43 C68 43 63 49 63 58 Z"/>)svg"
                         R"svg(<circle cx="75" cy="111" r="7.5"/></g></svg>)svg")
        .replace ("RING", number (ringOpacity))
        .replace ("MARK", number (markOpacity));
}

juce::String VellumArtwork::accountIconSvg (juce::Colour colour)
{
    return juce::String (R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 40">)svg"
                         R"svg(<g fill="none" stroke="COLOUR" stroke-width="2.5">)svg"
                         R"svg(<circle cx="20" cy="20" r="17.5"/><circle cx="20" cy="15.5" r="6"/>)svg"
                         R"svg(<path d="M8.5 32 C11 25.5 15 23.5 20 23.5 C25 23.5 29 25.5 31.5 32"/></g></svg>)svg")
        .replace ("COLOUR", hex (colour));
}
