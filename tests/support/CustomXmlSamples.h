#pragma once

// Custom XML as users type it into the style dialogs: markup, loose text, references, CDATA,
// comments, whitespace and CR LF line ends. Every store that keeps custom XML must give each back
// unchanged however often the page is saved.
inline const char* const kCustomXmlSamples[] = {
    "<a>x &amp; y</a>",
    "a & b",
    "<a>1 &lt; 2 &gt; 0</a>",
    "x &amp; y",
    "a < b",
    "<a/><b>t</b> tail",
    "<![CDATA[raw & <stuff>]]>",
    "<!-- note -->",
    "<a>unclosed",
    "  spaced  ",
    "<a>\n\t\ttabbed</a>",
    "line\n\tindented &lt; text",
    "one\r\ntwo",
    "<a>one\r\ntwo</a>",
    "<a b=\"x\r\ny\tz\">\r</a>",
    "<a>x</a><!-- one\r\ntwo -->",
    "<![CDATA[\r\n]]>",
};
