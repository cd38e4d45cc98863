#pragma once
// One generation of a zone's copper as plain data: a snapshot of what it reads (the outline,
// the obstacles with their own copies of every outline, which obstacle each relief's pad is,
// the own-net track end points) and what it gives (the islands, the spokes and labels). The
// user-interface thread makes it and installs its result; in between it may be generated on
// the worker thread, which touches nothing else.
//
//     std::unique_ptr<ZONEJOB> job = ...;           // made by ZONE::make_job on the UI thread
//     generate_zone_job(*job, nullptr);             // any thread
//     ... job->islands, job->reliefs, job->track_end_labels
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "core/box.h"
#include "core/polygon.h"
#include "layout/obstacle.h"
#include "platform/wintypes.h"
#include "routing/island.h"

// A relief as generation leaves it: the pad centre, the four spokes and the island label.
struct RELIEFSPOKES {
    int32_t x = 0, y = 0;
    int32_t left = 0, right = 0, down = 0, up = 0;
    int32_t label = -1;
};

struct ZONEJOB {
    ZONEJOB() = default;
    ZONEJOB(const ZONEJOB&) = delete;
    ZONEJOB& operator=(const ZONEJOB&) = delete;
    ~ZONEJOB() {
        obstacles.delete_all();
        islands.delete_all();
    }

    // ---- What the generation reads ----
    uint32_t zone_id = 0;
    // The zone's generation count when the job was made: a result of an older job is dropped.
    uint32_t generation = 0;
    POLYGON outline;
    OBSTACLELIST obstacles;
    // Per relief, the index of its pad's obstacle (-1: none).
    std::vector<int32_t> relief_obstacles;
    std::vector<POINT> track_end_points;

    // ---- What the worker needs to tell the main window ----
    HWND main_window = nullptr;
    BOX extent;
    char net_name[256] = "";

    // Asked at the start of each step and after each pass of the merge and island loops.
    std::atomic<bool> cancel{false};
    // The worker's thread number once it runs (0 before), for raising its priority.
    std::atomic<uint32_t> thread_id{0};

    // ---- What it gives ----
    ISLANDLIST islands;
    std::vector<RELIEFSPOKES> reliefs;
    std::vector<int32_t> track_end_labels;
    std::vector<int32_t> island_labels;
    // Engine answers that traced no ring (the user-interface caller reports them).
    int32_t no_ring = 0;
    // A hole could not be cut out of the copper: no copper is given (it could cover the
    // obstacle).
    int failed = 0;
    // The generation ran to its end (not cancelled).
    int done = 0;
    int32_t obstacle_count = 0;
    double seconds = 0;
};

// The worker generating one zone: its job and its thread. The job is shared: the thread holds
// it until it ends, the zone until it installs or drops the result.
class ZONEWORKER {
public:
    std::shared_ptr<ZONEJOB> job;
    std::thread thread;
};

// Progress of a generation shown to the user: a step's text, or a tick (text null).
using ZONEPROGRESS = std::function<void(const char* step)>;

// The four steps (merging the holes, the reliefs, the islands, the connectivity) on the job;
// the obstacles are used up. Progress, when given, hears each step and tick.
void generate_zone_job(ZONEJOB& job, const ZONEPROGRESS& progress);
