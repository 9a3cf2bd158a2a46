// Phase timing lines, the listing's page eject and its page-line count.
#pragma once

namespace vk::engine {

// Record (and print) the time of phase p (1-8).
void uptime(int p);
// A new listing page: form feed and the first 126 characters of prline,
// unless page ejects are suppressed.
void unewpg();
// The listing's page-line count: add n lines, starting a new page (with
// its heading) when the page is full.
void jcline(int n);

}  // namespace vk::engine
