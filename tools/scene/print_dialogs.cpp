// Scene operations of the print and page set-up dialogs: each shows its
// dialog (driven by the script: `input click_item ID`, `input key alt+f`,
// `input type 5`, `input key Return`) and prints the records it left.
#include "toolkit/windows/printing.hpp"
#include "tools/scene/scene.hpp"

namespace vk::scene {
namespace {

void print_page_setup() {
  const win::PAGESETUPDLG& p = ts::print_records().page_setup;
  const win::RECT& m = p.rtMargin;
  const bool landscape = ts::print_records().dev_mode && ts::print_records().dev_mode->dmOrientation == win::DMORIENT_LANDSCAPE;
  std::cout << "page setup units=" << ((p.Flags & win::PSD_INHUNDREDTHSOFMILLIMETERS) ? "mm/100" : "in/1000")
            << " margins=" << m.left << "," << m.top << "," << m.right << "," << m.bottom
            << " paper=" << p.ptPaperSize.x << "," << p.ptPaperSize.y << " landscape=" << (landscape ? 1 : 0) << "\n";
}

const RegisterOps reg([](OpTable& ops) {
  // page_setup_dialog flags=F landscape=B window=W: the toolkit's page set-up.
  ops["page_setup_dialog"] = [](const Args& a, int* s) -> Result {
    int* flags = oref_int(a, "flags");
    int given = oint(a, "flags").value_or(0);
    const bool ok = ts::page_setup_dialog(flags ? flags : (a.has("flags") ? &given : nullptr), owin(a, "window"),
                                          obool(a, "landscape"), s);
    print_page_setup();
    return ok ? "true" : "false";
  };
  // print_dialog flags=F landscape=B: the print dialog of a job, without
  // the job: the printer context it made is released at once.
  ops["print_dialog"] = [](const Args& a, int* s) -> Result {
    int* flags = oref_int(a, "flags");
    int given = oint(a, "flags").value_or(0);
    ts::Ups ups;
    const bool ok = ts::low_print_dialog(ups, flags ? flags : (a.has("flags") ? &given : nullptr), owin(a, "window"),
                                         otext(a, "job_name"), obool(a, "landscape"), s);
    const win::PRINTDLG& p = ts::print_records().print_dialog;
    std::cout << "print dialog flags=" << p.Flags << " from=" << p.nFromPage << " to=" << p.nToPage
              << " copies=" << p.nCopies;
    if (ok && ups.device_context != 0) {
      const win::HDC dc{ups.device_context};
      std::cout << " page=" << win::GetDeviceCaps(dc, win::HORZRES) << "x" << win::GetDeviceCaps(dc, win::VERTRES);
      win::DeleteDC(dc);
    }
    std::cout << "\n";
    return ok ? "true" : "false";
  };
});

}  // namespace
}  // namespace vk::scene
