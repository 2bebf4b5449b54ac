// The primary selection on Wayland (primary-selection-unstable-v1), class PrimarySelection: the
// text the user selected, offered until another client selects, pasted by a middle click. It
// works as the clipboard of DataDevice.h does, through its own device, with the same types,
// reading and keyboard-focus rule: our text through a source offered since an input's serial,
// another client's read from its offer. Start at setText.
#pragma once

#include <wayland-client.h>

#include <primary-selection-unstable-v1-client-protocol.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace display::wayland {

class PrimarySelection {
public:
    PrimarySelection(wl_display* display, zwp_primary_selection_device_manager_v1* manager,
                     wl_seat* seat);
    ~PrimarySelection();
    PrimarySelection(const PrimarySelection&) = delete;
    PrimarySelection& operator=(const PrimarySelection&) = delete;

    // Our text, offered since the input of `serial`; an empty text gives the selection up.
    void setText(const std::string& utf8, std::uint32_t serial);
    // Ours while no other client has selected; else the selection's text, read within a
    // deadline and a cap, none when there is none or it cannot be read.
    std::optional<std::string> text();

private:
    struct Offer {
        zwp_primary_selection_offer_v1* offer = nullptr;
        std::vector<std::string> types;
        ~Offer();
    };
    void dropSource();

    static const zwp_primary_selection_device_v1_listener deviceListener;
    static const zwp_primary_selection_offer_v1_listener offerListener;
    static const zwp_primary_selection_source_v1_listener sourceListener;

    wl_display* m_display;
    zwp_primary_selection_device_manager_v1* m_manager;
    zwp_primary_selection_device_v1* m_device = nullptr;
    std::unique_ptr<Offer> m_announced; // introduced, before its selection event
    std::unique_ptr<Offer> m_selection; // another client's
    zwp_primary_selection_source_v1* m_source = nullptr;
    std::string m_text; // what m_source offers
};

} // namespace display::wayland
