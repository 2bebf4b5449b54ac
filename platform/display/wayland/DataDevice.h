// The seat's wl_data_device, class DataDevice: the clipboard (the selection: our text offered
// through a wl_data_source, another client's read from its wl_data_offer) and files dropped on
// our surfaces (drag and drop offers of text/uri-list). The back end owns one per seat, tells it
// the serial of the latest input and which surfaces take drops, and gets Drop events back
// through its Host. DataDevice.cpp holds the offers and the clipboard, DataDeviceDrops.cpp the
// drops; the transfers go through PipeTransfer.h, the text types are TextTypes.h's.
//
// The compositor tells a client the selection only while one of its surfaces has the keyboard
// focus: a paste into a dialog's edit sees another client's text, a clock's layer surface, which
// takes no keyboard, never does (it knows only our own text then). Setting the selection takes
// the serial of an input event the compositor gave us that is newer than the selection's own:
// a button press or a pointer entering one of our surfaces, a key, or a drag entering one.
#pragma once

#include "platform/display/Backend.h"

#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace display::wayland {

class DataDevice {
public:
    struct Host {
        std::function<SurfaceId(wl_surface*)> surfaceOf;
        // A point on a surface in screen coordinates.
        std::function<std::pair<int, int>(SurfaceId, double x, double y)> toScreen;
        std::function<void(const Event&)> push;
        // The serial of an input event that came with the device's events (a drag entering).
        std::function<void(std::uint32_t serial)> input;
    };

    DataDevice(wl_display* display, wl_data_device_manager* manager, wl_seat* seat, Host host);
    ~DataDevice();
    DataDevice(const DataDevice&) = delete;
    DataDevice& operator=(const DataDevice&) = delete;

    // Our text as the selection, offered since the input of `serial`; an empty text gives the
    // selection up.
    void setClipboardText(const std::string& utf8, std::uint32_t serial);
    // Ours while no other client has taken the selection; else the selection's text, read within
    // a deadline and a cap (PipeTransfer.h), none when there is none or it cannot be read.
    std::optional<std::string> clipboardText();
    // The serial of a pointer event on one of our surfaces: a selection set with a drag's serial,
    // which sway takes for none it gave us, is set again with it.
    void onPointerSerial(std::uint32_t serial);

    void setDropTarget(SurfaceId id, bool accepts);
    void forget(SurfaceId id);

private:
    // An offer of another client's data, with the types it was offered in.
    struct Offer {
        DataDevice* device = nullptr;
        wl_data_offer* offer = nullptr;
        std::vector<std::string> types;
        std::uint32_t action = 0; // the drag's action as the compositor chose it
        ~Offer();
        bool has(const std::string& type) const;
    };
    // The drag over one of our surfaces.
    struct Drag {
        std::unique_ptr<Offer> offer;
        std::uint32_t serial = 0; // of its enter, which accept takes
        SurfaceId surface = NoSurface;
        double x = 0; // on the surface
        double y = 0;
        bool accepted = false;
    };

    void onDataOffer(wl_data_offer* offer);
    void onSelection(wl_data_offer* offer);
    std::unique_ptr<Offer> take(wl_data_offer* offer);
    void dropSource();
    // DataDeviceDrops.cpp
    void onEnter(std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y,
                 wl_data_offer* offer);
    void onMotion(wl_fixed_t x, wl_fixed_t y);
    void onLeave();
    void onDrop();
    void updateAcceptance(bool force);
    std::vector<std::string> readDroppedFiles(Offer& offer);

    static const wl_data_device_listener deviceListener;
    static const wl_data_offer_listener offerListener;
    static const wl_data_source_listener sourceListener;

    wl_display* m_display;
    wl_data_device_manager* m_manager;
    wl_data_device* m_device = nullptr;
    Host m_host;
    std::unique_ptr<Offer> m_announced; // introduced by data_offer, before its enter or selection
    std::unique_ptr<Offer> m_selection; // the selection's, while another client holds it
    wl_data_source* m_source = nullptr; // ours, until the compositor cancels it
    std::string m_text;                 // what m_source offers
    Drag m_drag;
    std::uint32_t m_lastDragSerial = 0; // of the latest drag's enter
    bool m_setWithDragSerial = false;   // m_source was set with it
    std::set<SurfaceId> m_dropTargets;
};

} // namespace display::wayland
