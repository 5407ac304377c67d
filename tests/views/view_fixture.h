#pragma once
// A model view record made current over an empty model with the built-in defaults, and small
// helpers to put joints and members into the model.

#include "model/defaults.h"
#include "model/edit.h"
#include "model/records.h"
#include "model/preferences.h"
#include "tests/model/model_fixture.h"
#include "views/plot_params.h"
#include "views/projection.h"
#include "views/view_colours.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

class ViewRecordTest : public EmptyModelTest {
protected:
    void SetUp() override
    {
        EmptyModelTest::SetUp();
        read_defaults_files(1);
        vertical_axis = 2;
        printing = 0;
        size_factor = 1.0;
        kept = pGP;
        pGP = record.get();
    }
    void TearDown() override
    {
        EmptyModelTest::TearDown();
        pGP = kept;
        vertical_axis = 2;
    }
    // A 400 x 300 view placed by hand: one world unit is one pixel and world (x, y) is client
    // pixel (100 + x, 100 - y).
    static void joint(double x, double y)
    {
        joint_data[joint_count] = joint_rec{x, y, 0, 0, 0xffff};
        std::snprintf(node_label[joint_count].text, sizeof node_label[joint_count].text,
                      "N%-19d", joint_count + 1);
        ++joint_count;
    }
    static void member(int i, int j)
    {
        bm_rec& b = bm_data[member_count++];
        b = bm_rec{};
        b.flags = new_member_flags;
        b.i_joint = i;
        b.j_joint = j;
        b.area = 10;
        b.inertia = 100;
        b.modulus = 29000;
    }
    // The view placed by hand on a 400 x 300 surface: scale pixels per model unit, the model
    // origin on surface pixel (x0, y0), Y up.
    static void place_view(double scale, double x0, double y0)
    {
        init_pGP(0, 0, 399, 299);
        plot_params& p = *pGP;
        p.bitmap_off_x = p.bitmap_off_y = 0;
        p.scale = scale;
        p.screen_x0 = x0;
        p.screen_y0 = y0;
        p.ext_xmin = 0;
        p.ext_ymin = 0;
    }
    std::unique_ptr<plot_params> record = std::make_unique<plot_params>();
    plot_params* kept = nullptr;
};
