#pragma once

// The simulated warehouse: plain records, kept in memory for the whole run.

#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <set>
#include <vector>

namespace sim {

struct Operator {
    QString login;
    QString password;
    bool removerEtiquetas = false;
    bool expedicao = false;
    bool paletizacao = false;
    bool inserirPaleteEmPalete = false;
    bool validarTransferencia = false;
};

struct Item {
    int code = 0;
    QString subCode;
    QString name;
    double netWeight = 0;   // per box; 0 means the item is counted in units
    double packWeight = 0;  // per box
    int boxesPerPallet = 0; // limit given to a new pallet of this item; 0 = none
};

// A labelled box (package).
struct Box {
    QString label;
    int item = 0;
    int order = 0; // 0 when the box belongs to no order
    double netWeight = 0;
    double packWeight = 0;
    bool loaded = false;   // on the truck of its order's load
    bool inTunnel = false; // has entered the freezing tunnel
    QString tunnelRefusal; // when set, the tunnel refuses the box, with this reason
    int pallet = 0;        // pallet holding it, 0 when none
};

struct OrderLine {
    int item = 0;
    double quantity = 0;
};

struct Order {
    int code = 0;
    QString customer;
    std::vector<OrderLine> lines;
};

struct Load {
    int code = 0;
    int romaneio = 0;
    QString plate;
    QString carrier;
    QString driver;
    std::vector<Order> orders;
};

struct Truck {
    int entry = 0;
    int carrierCode = 0;
    QString carrier;
    QString plate;
    QString driver;
};

struct Pallet {
    int code = 0;
    QString sscc;
    int item = 0; // 0 for a pallet not tied to an item
    bool open = true;
    double tare = 0;
    int maxBoxes = 0; // 0 = no limit
    QStringList boxes;
    int printed = 0;
};

struct ReturnDocument {
    QString number;
    QString customer;
    std::set<QString> boxes;
    std::set<QString> returned;
};

struct TransferLabel {
    int label = 0;    // the box number printed on the label (Emb_Codigo)
    int movement = 0; // BNI_IDMOV
    int item = 0;
    QDate verifiedOn; // null while not validated
    QString verifiedBy;
    QString refusal; // when set, the server refuses to validate the label, with this reason
};

struct Transfer {
    int code = 0;
    QString situation;
    QDate launched;
    std::vector<TransferLabel> labels;
};

struct WarehouseData {
    std::vector<Operator> operators;
    std::map<int, Item> items;
    std::vector<Truck> trucks;
    std::vector<Load> loads;
    std::map<QString, Box> boxes;
    std::map<int, Pallet> pallets;
    std::vector<ReturnDocument> returnDocuments;
    std::vector<Transfer> transfers;
    int lastErrorId = 0; // pallet error lines are numbered across the run
};

// The SSCC of a pallet code: extension digit 0, our company prefix, the code, the GS1 check digit.
QString ssccForPallet(int palletCode);

} // namespace sim
