/*
 * Copies the loaded stage table into a plain record, keeping each row's key and product keys in
 * table order.
 */
#include "foundation/save/SnapshotKeySource.h"

#include "foundation/data/StageInfoGameData.h"

SnapshotKeySource SnapshotKeySource::FromLoadedTables(const std::string& runningStageKey) {
    SnapshotKeySource source;
    for (const Dataset::StageInfoGameData& row : Dataset::StageInfoGameData::All()) {
        Stage stage;
        stage.key = row.key;
        for (const Dataset::StageProductData& product : row.productDatas) {
            stage.productKeys.push_back(product.key);
        }
        // Set only on a matching row, so an unknown key leaves the field empty.
        if (row.key == runningStageKey) {
            source.runningStageKey = runningStageKey;
        }
        source.stages.push_back(std::move(stage));
    }
    return source;
}
