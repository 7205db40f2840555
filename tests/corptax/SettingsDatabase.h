/*
 * Builds a test fixture over a new database file created in a temporary folder through dm's own
 * database object. The file holds only the ACCREG and SISETREG tables. Helpers run SQL on it,
 * insert facility and statement settings, and read a facility row back. The members are declared
 * folder, context, dm, and are built in that order, so dm(context) gets a constructed context and
 * the folder exists before Create is called. Destruction runs in reverse, so dm is gone before the
 * folder.
 */
#pragma once

#include "data/database/TDM.h"
#include "data/install/AppContext.h"
#include "fb/Script.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace zr::test {

// A database module whose data set is a fresh database holding only the settings stores the
// export reads (ACCREG and SISETREG), as the accounting database defines them.
class SettingsDatabaseTest : public ::testing::Test {
protected:
    SettingsDatabaseTest() : dm(context) {
        // Creates data.fdb in the test folder with the given database account, on dm's database
        // object so the code under test and the helpers share one database.
        dm.IBDatabaseDAT.Create((folder.Path() / "data.fdb").string(), "SYSDBA", "masterkey");
        // The primary keys make a second row with the same group and code (plus SCODE for
        // SISETREG) fail, so each test writes a code only once.
        Sql("CREATE TABLE ACCREG (AGROUP VARCHAR(60) NOT NULL, ACODE VARCHAR(60) NOT NULL,"
            " ATYPE VARCHAR(10) DEFAULT '', ATEXT VARCHAR(1000) DEFAULT '',"
            " PRIMARY KEY (AGROUP, ACODE));"
            "CREATE TABLE SISETREG (SCODE VARCHAR(10) NOT NULL, RGROUP VARCHAR(60) NOT NULL,"
            " RCODE VARCHAR(60) NOT NULL, RTYPE VARCHAR(10) DEFAULT '',"
            " RTEXT VARCHAR(1000) DEFAULT '', PRIMARY KEY (SCODE, RGROUP, RCODE));");
    }

    // Runs a whole script, several statements at a time, on dm's database.
    void Sql(const std::string& script) { fb::ExecuteScript(dm.IBDatabaseDAT, script); }

    // Facility rows always go in with the empty setting code and the 施設別決算書 group, matching what
    // Facility reads back.
    void PutFacility(const std::string& code, const std::string& type, const std::string& text) {
        Sql("INSERT INTO SISETREG(SCODE,RGROUP,RCODE,RTYPE,RTEXT) VALUES('','施設別決算書','" +
            code + "','" + type + "','" + text + "');");
    }
    // Statement settings go into ACCREG under group 決算書, always with type 文字.
    void PutStatement(const std::string& code, const std::string& text) {
        Sql("INSERT INTO ACCREG(AGROUP,ACODE,ATYPE,ATEXT) VALUES('決算書','" + code + "','文字','" +
            text + "');");
    }

    // RTYPE and RTEXT of a stored facility setting.
    std::optional<std::pair<std::string, std::string>> Facility(const std::string& code) {
        // Uses its own transaction rather than dm's, so reading back does not change
        // dm.IBTransactionDAT's state, which the tests check.
        fb::Transaction transaction(dm.IBDatabaseDAT);
        transaction.Start();
        fb::Query query(transaction);
        query.Prepare("SELECT RTYPE,RTEXT FROM SISETREG WHERE SCODE='' AND RGROUP=:RGROUP"
                      " AND RCODE=:RCODE");
        query.SetString("RGROUP", "施設別決算書");
        query.SetString("RCODE", code);
        query.Open();
        // No matching row gives nullopt, which the tests use to show a row was never stored or was
        // rolled back.
        if (!query.Next()) {
            return std::nullopt;
        }
        return std::make_pair(query.FieldByName("RTYPE").AsString(),
                              query.FieldByName("RTEXT").AsString());
    }

    // Declared first so it is built before the database file is created in it and removed after dm
    // is destroyed.
    TestFolder folder;
    AppContext context;
    TDM dm;
};

} // namespace zr::test
