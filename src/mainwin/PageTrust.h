#pragma once

// Whether a page may be trusted, given with every address opened and kept with every address
// stored (history, recent files, favourites). A page from the web, one reached from such a page and
// one handed over through the program's own scheme are not trusted: their links ask before they
// open anything but web and mail addresses and map pages, and loading them writes nothing to disk.
enum class PageTrust { Trusted, Untrusted };
