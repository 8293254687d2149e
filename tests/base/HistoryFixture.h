#pragma once

#include "AppTest.h"

// The change history and the closed months over the smallest workshop a record needs: worker 1,
// kind 1, product 10 and its operation 20.
class HistoryTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        db->exec("insert into accounts_dep.person(id, fio) values (1, 'Белов Д.С.')");
        db->exec("insert into accounts_dep.vid_oper(id, vid) values (1, 'Резка')");
        db->exec("insert into cmn_gds_and_srv.gds_and_srv(id, s_caption, id_class_item) values (10, 'КР-101', 1)");
        db->exec("insert into accounts_dep.oper(id, i_id, vid, naimen) values (20, 10, 1, 0)");
    }
};
