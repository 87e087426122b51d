/*
 * Compares the quirks that the files under src declare, found there by regular expression, with
 * the Quirk objects that allQuirks() gives at run time. One test ties each name to its file; two
 * more look for quirks with the same installations that may be one meaning declared twice. Such a
 * pair passes only when a table here lists both names together, and a listed name must keep its
 * twin and its comment. The last tests cover the listing by installation and the switching on of a
 * single quirk. The paths are relative, so the tests must run from the directory that holds src.
 */
#include "core/installations.h"
#include "core/session_core.h"

#include "support/scenario.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace nivar {
namespace {

/// The quirks whose declaration has a comment of its own on the line above, read from the sources.
QSet<QString> commentedInSources() {
    QSet<QString> commented;
    // The nearest line above the declaration that is not blank must hold a comment and nothing
    // else: // and /// both count, a comment written after code does not. The captured group is
    // the quirk's name.
    const QRegularExpression declaration(R"(^\s*//[^\n]*\n\s*NIVAR_QUIRK\((\w+))", QRegularExpression::MultilineOption);
    for (QDirIterator files("src", {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        QFile file(files.next());
        // The ASSERT macros need a function that returns void, so here a file that cannot be
        // opened is reported and the loop goes on with an empty text.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        for (auto found = declaration.globalMatch(QString::fromUtf8(file.readAll())); found.hasNext();)
            commented += found.next().captured(1);
    }
    return commented;
}

/// The quirks that the sources declare, read from the files themselves.
QMap<QString, QString> declaredInSources() {
    QMap<QString, QString> declared;
    // Only blanks may stand before the macro, so neither its own #define nor a declaration inside
    // a // comment is taken for a quirk.
    const QRegularExpression declaration(R"(^\s*NIVAR_QUIRK\((\w+))", QRegularExpression::MultilineOption);
    // A set of installations written where it is used has no name to list or switch on.
    const QRegularExpression inlineSet(R"(\bInstallations\s*[{(])");
    // Nor is a code compared with the installation's where it is asked.
    const QRegularExpression comparedCode(R"(installation\(\)\s*(==|!=|\.startsWith\())");
    // Qt builds each path from the relative start, as in
    // src/registers/ui/setup/installation_parameters.cpp. That is the form that declaredIn() gives
    // too; an absolute start would break both the prefix test below and the comparison of the two
    // maps.
    for (QDirIterator files("src", {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        const QString path = files.next();
        // These files are left out before any check, so neither a declaration nor a nameless set
        // in them counts.
        if (path.startsWith("src/core/installations."))
            continue;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        // A set built on the spot, as in Installations{"0008"}, matches; a named one, as in
        // Installations some{"0008"}, does not, because the name stands between the type and the
        // brace.
        EXPECT_FALSE(inlineSet.match(text).hasMatch())
            << path.toStdString() << " has a set of installations without a name";
        EXPECT_FALSE(comparedCode.match(text).hasMatch())
            << path.toStdString() << " compares the installation's code without a quirk";
        for (auto found = declaration.globalMatch(text); found.hasNext();) {
            const QString name = found.next().captured(1);
            // The same name may occur again in one file, but not in a second one, because the
            // tables and findQuirk() know a quirk by its name alone. Asking contains() first
            // matters: operator[] on this map would add an empty path for a name not yet seen.
            EXPECT_FALSE(declared.contains(name) && declared[name] != path)
                << name.toStdString() << " is declared in " << declared[name].toStdString() << " and in "
                << path.toStdString();
            declared[name] = path;
        }
    }
    return declared;
}

// The maps are compared whole, keys and paths, so a quirk that is only in the sources, one that is
// only in the program, and one filed under another path all fail here.
TEST(Quirks, EveryDeclarationIsListedOnceWithItsFile) {
    const QMap<QString, QString> declared = declaredInSources();
    // Without this floor, a run from the wrong directory would find no files and give an empty
    // map. It is an ASSERT because the comparisons below would then only repeat the same failure
    // for every quirk.
    ASSERT_GT(declared.size(), 400);
    QMap<QString, QString> listed;
    for (const Quirk* quirk : allQuirks())
        listed[QString::fromLatin1(quirk->name)] = declaredIn(*quirk);
    // The program of these tests links every module, so every quirk of the sources is in its list, under its own file.
    EXPECT_EQ(listed, declared);
    // A header's quirk stands once for each file that includes it, but always as the same quirk.
    for (const Quirk* quirk : quirkDeclarations())
        EXPECT_EQ(declaredIn(*quirk), declared.value(QString::fromLatin1(quirk->name))) << quirk->name;
}

/// Quirks of one module with the same installations, one asked by its rules and one by its forms, that stand for
/// different things, and why. Any other such pair is one meaning twice, and goes into the module's quirk header.
struct DistinctMeanings {
    // Any two names of one group are accepted as a pair, so a group of three pardons three pairs.
    // A name may stand in several groups, as lineExtraData does: joining those groups would also
    // pardon pairs that nobody has given a reason for.
    QStringList names;
    const char* reason;
};

// The order of groups and names has no effect, and the module is not recorded. A name added here
// must have a twin on the other side of its module, and a comment above its declaration, or the
// test below fails.
const std::vector<DistinctMeanings> distinctMeanings{
    {{"typesPrices", "weighsBarCodes"}, "typed list prices; the categories of products sold by weight"},
    {{"keepsGeneralCategories", "showsContainerCode"}, "general categories; a product's container and gallonage"},
    {{"inactiveWithoutStock", "productSubCodes", "productStatuses"},
     "the rule for inactive products; sub-codes and percentage profits; subsidies and statuses"},
    {{"budgetNeedsSubCategory", "productBudget"},
     "the check of a budgeted product's sub-category; the fields of its department and sub-category"},
    {{"strictUnitChange", "budgetCodes"}, "the refused change of unit; a product's budget code"},
    {{"categoryTypes", "subsidyOnProducts"}, "the category type a product must have; its subsidy"},
    {{"searchesBrand", "packQuantities", "productPriceList"},
     "the search by brand; pack quantities; a product's price list and creation date"},
    {{"categoryCreditNoteAccount", "parkingProducts"}, "a category's credit-note account; parking sold as a product"},
    {{"purchaseOrderDialog", "purchaseOrderPayments"},
     "the payment dialog's other name; purchase orders among the payment forms offered"},
    {{"datesByDocument", "assignsSupplierCodes", "consignmentFromRequests"},
     "a purchase's dates by its document; the supplier's code given by the program; consignments from requests"},
    {{"usesWebService", "taxLegend", "authorisedSeries", "certifiesInGuatemala"},
     "a register's web service; the invoices' tax legend; the authorised series at sign-on; the certification"},
    {{"hasRestaurantRegisters", "keepsPeltrovaAccount", "fixedPaymentTerm", "shoppingCartParameters",
      "keepsFundPerCurrency"},
     "restaurant registers; a payment form's account; the single-payment rule; the shopping cart; the fund kept "
     "per currency"},
    {{"joinsDescriptions", "consolidatesStock"}, "brand and model joined to descriptions; stock consolidated"},
    {{"percentagesByLine", "hasButtonPanel"}, "a cap by credit line; invoicing with the button panel"},
    {{"salesBySeller", "invoicesWithoutRegister"},
     "the report by seller; the workbook by invoice without the register column"},
    {{"newerTicketSalesWithColumns", "purchaseOrderOfInvoice"},
     "the newer ticket sales report; the purchase order of each invoice"},
    {{"lineExtraData", "productWithdrawalForm"},
     "a line's model, series and guarantee; the withdrawal of products as a payment choice"},
    {{"combosWithSubsidies", "subsidyRepository"}, "combos shown beside subsidies; the void's subsidy data"},
    {{"keepsGeneralSubsidyType", "absoluteStockInPrice", "subsidyReadAtVoid"},
     "the general subsidy type; the weighted price of an article given back; the subsidy read again at a void"},
    {{"limitsComboCount", "checksComboPrice"}, "how many combos a recipe has; a combo's price above the recipe"},
    {{"printsGraphicFormat", "reservesNumbers"}, "the graphic format's setting; numbers reserved as invoices start"},
    {{"searchesByCard", "keepsProductObservations", "findsByCardOrIdentifier"},
     "the invoice search by card; a product's observations; the customer found by card or identifier"},
    {{"ordersOnly", "consolidates", "accountsByClient", "alwaysFirstView", "checksTransferRequests", "needsSeller",
      "checksOrderPaymentForm", "limitsTo20Lines"},
     "each a rule of its own of the installation's invoicing: the search of orders alone, consolidation, accounts, "
     "the first view, transfer requests, the seller, an order's payment form and the limit of lines"},
    {{"noOrders", "asksLineChanges", "accountsByLineWarehouse", "searchesPreferredOnly", "dropsLeadingZeros",
      "checksSalaryBands", "warnsOfBlockedLines", "readsScaleCodes", "showsTotalStock", "weighsByScaleCode"},
     "each a rule of its own of the installation's invoicing: no orders on the form, a supervised line change, "
     "accounts, searches, codes, salary bands, blocked lines, scale codes and stock"},
    {{"printsGraphicInvoice", "keepsClientOrders"}, "the graphic invoice's setting; the client's order and packing"},
    {{"searchesOrdersByCustomer", "recordsParticipants", "passesFirstProduct"},
     "the search of orders by customer; the sellers who took part; the first product passed to the payments"},
    {{"opensMaximumsForm", "recordsPurchases", "limitsMonthlyPurchases"},
     "the form of maximums opened from the invoice; purchases recorded by associate; the monthly limit checked"},
    {{"assignsUsersInsideSuite", "lotStockByProcedure"},
     "users assigned to warehouses inside the suite; the stock of lots by a procedure"},
    {{"namesPurchasingManager", "warehousesByUser"}, "the purchasing manager's address; warehouses seen by user"},
    {{"alwaysNewerRoutes", "alwaysLimitsRoutesAndSubsidies", "alwaysNewerTicketForms"},
     "each takes the newer piece whatever its own check of the database says: routes, limits, ticket forms"},
    {{"keepsRouteDetails", "sellsTicketsOnTheWeb"}, "a route's passengers and expiry; web sales by packages"},
    {{"showsDifference", "reprintFromFund"}, "the deposit's difference; the reprinted closing from the fund"},
    {{"lineExtraData", "purchasesByDistribution"},
     "the sales lines' extra data; the purchase lines' distribution by department"},
    {{"newerTicketSalesWithColumns", "purchasesDeductions"},
     "the newer ticket sales report; the associates of purchases, a payroll deduction's among them"},
    {{"profitWithoutClients", "purchasesMinimumAmount"},
     "the profitability report without its client list; the minimum amount told before a tax document"},
};

// Both names must be in the same group; being listed in two different groups does not pardon them.
// The order of the arguments makes no difference.
bool listedApart(const QString& first, const QString& second) {
    return std::ranges::any_of(distinctMeanings, [&](const DistinctMeanings& listed) {
        return listed.names.contains(first) && listed.names.contains(second);
    });
}

// Pairs each quirk declared under a ui directory with each one of the same module declared outside
// it. Since the two sides cannot be exchanged, a pair is met once, and two forms or two rules are
// never compared with each other here.
TEST(Quirks, AModulesRulesAndFormsShareAQuirkForOneMeaning) {
    // The second part of the path: src/registers/ui/setup/installation_parameters.cpp belongs to
    // registers.
    const auto module = [](const Quirk& quirk) { return declaredIn(quirk).section('/', 1, 1); };
    const auto inForms = [](const Quirk& quirk) { return declaredIn(quirk).contains("/ui/"); };
    // Sorted, because the codes keep no fixed order: a quirk for E048 and 0008 must equal one for
    // 0008 and E048. The sorting works on a local copy and leaves the quirk as it was.
    const auto installations = [](const Quirk& quirk) {
        QStringList codes = quirk.installations.codes();
        codes.sort();
        return codes;
    };
    // Collects the names of every pair met, pardoned or not. The check of the table further down
    // reads it, so it must come after both loops have ended.
    QStringList named;
    for (const Quirk* form : allQuirks()) {
        for (const Quirk* rule : allQuirks()) {
            // The installations are compared last, since that copies and sorts two lists, and more
            // than 400 quirks make over 160,000 pairs.
            if (!inForms(*form) || inForms(*rule) || module(*form) != module(*rule) ||
                installations(*form) != installations(*rule))
                continue;
            const QString pair = QString::fromLatin1(form->name) + " and " + QString::fromLatin1(rule->name);
            // An EXPECT, so that one run reports every pair that still needs a decision.
            EXPECT_TRUE(listedApart(form->name, rule->name))
                << pair.toStdString() << " take the same installations in " << module(*form).toStdString();
            named << form->name << rule->name;
        }
    }
    // Each name listed still stands for such a pair, so that the list keeps no reason for a quirk gone, and says
    // beside its declaration what it switches.
    const QSet<QString> commented = commentedInSources();
    // An entry goes stale when its quirk is removed, moves to another module or gets other
    // installations: the name is then missing from the pairs collected above, and must leave the
    // table.
    for (const DistinctMeanings& listed : distinctMeanings) {
        for (const QString& name : listed.names) {
            EXPECT_TRUE(named.contains(name)) << name.toStdString() << " is listed apart without a twin";
            EXPECT_TRUE(commented.contains(name)) << name.toStdString() << " has no comment of its own";
        }
    }
}

/// The comment above each declaration of the sources, by quirk.
QMap<QString, QString> commentsInSources() {
    QMap<QString, QString> comments;
    // Takes the whole run of /// lines directly above a declaration. Unlike commentedInSources(),
    // it accepts neither a plain // comment nor a blank line in between, because only blanks and
    // tabs may stand before the macro.
    const QRegularExpression declaration(R"(((?:^[ \t]*///[^\n]*\n)+)[ \t]*NIVAR_QUIRK\((\w+))",
                                         QRegularExpression::MultilineOption);
    for (QDirIterator files("src", {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        QFile file(files.next());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        for (auto found = declaration.globalMatch(QString::fromUtf8(file.readAll())); found.hasNext();) {
            const QRegularExpressionMatch match = found.next();
            // simplified() turns line ends and indentation into single spaces, so the same comment
            // indented differently still compares equal. The slashes of each line stay in the
            // text.
            comments[match.captured(2)] = match.captured(1).simplified();
        }
    }
    return comments;
}

/// The words of a quirk's name, in lower case: "drawerPulseFirst" is drawer, pulse and first.
QSet<QString> wordsOf(const QString& name) {
    QSet<QString> words;
    // The second alternative keeps capitals together but leaves the last one to the word that it
    // begins: readsXMLFile gives reads, xml and file. Digits are a word of their own, so
    // limitsTo20Lines gives limits, to, 20 and lines. The result is a set, so order and repetition
    // are lost.
    for (const QRegularExpressionMatch& word :
         QRegularExpression("[A-Z]?[a-z]+|[A-Z]+(?![a-z])|[0-9]+").globalMatch(name))
        words << word.captured().toLower();
    return words;
}

/// Quirks anywhere in the program with the same installations, one named by words of the other's, that stand for
/// different things, and why.
const std::vector<DistinctMeanings> distinctAcrossFiles{
    {{"cafeteria", "cafeteriaPrinter"},
     "the cafeteria's fiscal receipt lines; the default printer of the cafeteria's invoicing"},
    {{"brandAndModel", "looksUpBrandAndModel"},
     "the brand and model printed in the graphical invoice's descriptions; listed in a purchase document's lookup"},
    {{"consolidates", "consolidatesStock"},
     "the stock in transit that an invoiced order delivers at the principal register; stock consolidated between "
     "databases"},
    {{"subsidy", "storeSubsidy", "subsidyByPercentage", "subsidyOfFirstPayment"},
     "the subsidy and net total of the Guatemalan receipts; the store receipt's subsidy; a product's subsidy as a "
     "percentage; the first payment taken as a subsidy"},
    {{"requesterByMail", "requesterMail"},
     "the product's requester checked and mailed; the invoice mailed to its requester in pages of six lines"},
    {{"associationHeading", "associationOwnHeading", "storeAssociationHeading"},
     "each receipt's own heading for the association: the standard layout's, with the customer below its caption; "
     "the one whose second half is condensed; the store's cash heading, with the associate's id"},
    {{"firmHeading", "firmOwnHeading", "storeFirmHeading"},
     "each receipt's own heading for the firm: the standard layout's, with whole quantities; the condensed company "
     "line with items on one line and their quantities totalled; the store's cash heading"},
    {{"wholeItemQuantities", "wholeQuantities", "wholeQuantitiesWithFirm"},
     "whole quantities in each receipt's own item lines: alone; with the amount with tax only on a marking format; "
     "with their total"},
    {{"cashierTotals", "storeCashierTotals"},
     "the payroll receipt's cashier lines before the total; the store receipt's before the subtotal, with its marks "
     "of taxed items"},
    {{"activeProductsOnly", "purchasesActiveProductsOnly", "requisitionActiveProductsOnly"},
     "each document's own check of a product's state: an order's sale, a purchase document's, a requisition's line"},
    {{"productAccountsByWarehouse", "returnWarehouseAccounts", "warehouseAccounts"},
     "a warehouse that replaces a category's accounts; a return's accounts from its line's warehouse; the quick "
     "sale's account sets from the warehouse"},
};

TEST(Quirks, QuirksAnywhereWithTheSameInstallationsAndOneMeaningAreOne) {
    // Across files and modules: two quirks of the same installations whose comments say the same, or one of whose
    // names holds every word of the other's, are one meaning twice unless listed apart.
    const QMap<QString, QString> comments = commentsInSources();
    const auto installations = [](const Quirk& quirk) {
        QStringList codes = quirk.installations.codes();
        codes.sort();
        return codes;
    };
    // Looks only in distinctAcrossFiles. A pair pardoned within its module by distinctMeanings
    // needs an entry there too if its names or comments also bring it into this test.
    const auto listedApartAcross = [](const QString& first, const QString& second) {
        return std::ranges::any_of(distinctAcrossFiles, [&](const DistinctMeanings& listed) {
            return listed.names.contains(first) && listed.names.contains(second);
        });
    };
    QSet<QString> named;
    // Held in one vector, because the iterators of both loops must belong to the same container.
    const std::vector<const Quirk*> quirks = allQuirks();
    for (auto first = quirks.begin(); first != quirks.end(); ++first) {
        // Starting after the first quirk meets each pair once and never compares a quirk with
        // itself.
        for (auto second = std::next(first); second != quirks.end(); ++second) {
            const QString one = QString::fromLatin1((*first)->name);
            const QString other = QString::fromLatin1((*second)->name);
            if (installations(**first) != installations(**second))
                continue;
            const QSet<QString> words = wordsOf(one);
            const QSet<QString> others = wordsOf(other);
            // Two quirks without a /// comment both give an empty text, which must not count as
            // the same comment.
            const bool sameComment = !comments.value(one).isEmpty() && comments.value(one) == comments.value(other);
            // Sets of words, one within the other: cashierTotals lies within storeCashierTotals,
            // so that pair needs an entry. The names storeSubsidy and subsidyByPercentage share a
            // word, but neither holds the other; they are in one group because each of them holds
            // subsidy.
            if (!sameComment && !words.contains(others) && !others.contains(words))
                continue;
            EXPECT_TRUE(listedApartAcross(one, other))
                << (one + " (" + declaredIn(**first) + ") and " + other + " (" + declaredIn(**second) +
                    ") take the same installations for one meaning")
                       .toStdString();
            named << one << other;
        }
    }
    const QSet<QString> commented = commentedInSources();
    // One twin is enough for a name to stay listed; it need not pair with every other name of its
    // group.
    for (const DistinctMeanings& listed : distinctAcrossFiles) {
        for (const QString& name : listed.names) {
            EXPECT_TRUE(named.contains(name)) << name.toStdString() << " is listed apart without a twin";
            EXPECT_TRUE(commented.contains(name)) << name.toStdString() << " has no comment of its own";
        }
    }
}

TEST(Quirks, AnInstallationListsItsOwnQuirksAndNoOther) {
    const QString listing = quirkListing("0008");
    // The line end is part of the expected text, so a further code after 0008 would fail.
    EXPECT_THAT(listing.toStdString(),
                testing::HasSubstr("percentagesByLine  "
                                   "src/registers/ui/setup/installation_parameters.cpp  0008\n"));
    EXPECT_THAT(listing.toStdString(),
                testing::HasSubstr("mailsOrders  src/registers/ui/setup/installation_parameters.cpp"
                                   "  E048, 0008\n"));
    // Two spaces separate name, file and codes, and the third field is split into whole codes:
    // "E048, 0008" gives E048 and 0008. Comparing whole codes keeps a longer code that merely
    // contains 0008 from passing.
    for (const QString& line : listing.split('\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(line.section("  ", 2).split(", ").contains("0008")) << line.toStdString();
    // Each quirk takes one line with its own line end, so counting line ends counts quirks. The
    // cast gives both sides the same signed type.
    EXPECT_EQ(quirkListing("").count('\n'), static_cast<qsizetype>(allQuirks().size()));
    EXPECT_TRUE(quirkListing("X999").isEmpty());
}

// A fixture with a name of its own, because GoogleTest does not let one suite mix TEST and TEST_F,
// and Quirks is made of plain TESTs.
class QuirkSwitch : public Scenario {};

// Asks the same quirk before and after the switch at an installation that lacks it, so the change
// can only come from withQuirk(). The second quirk shows that nothing else was switched on with
// it.
TEST_F(QuirkSwitch, TurnsOnOneQuirkAndLeavesTheInstallationsOthers) {
    const Quirk* shared = findQuirk("sharedRegisters");
    const Quirk* grid = findQuirk("typesQuantitiesInGrid");
    // Both pointers are dereferenced below, so a quirk renamed or removed must end the test here.
    ASSERT_TRUE(shared && grid);
    atInstallation("9999");
    EXPECT_FALSE(session.fnc_eselcliente(*shared));
    withQuirk("sharedRegisters");
    EXPECT_TRUE(session.fnc_eselcliente(*shared));
    EXPECT_TRUE(session.startsAs(*shared));
    EXPECT_FALSE(session.fnc_eselcliente(*grid));
    // A whole installation still takes every quirk of its own.
    atInstallation("0033");
    EXPECT_TRUE(session.fnc_eselcliente(*grid));
    // The name lacks its final s: a misspelt quirk must throw, or a test using it would go on
    // without the quirk it asked for.
    EXPECT_THROW(withQuirk("sharedRegister"), std::logic_error);
}

} // namespace
} // namespace nivar
