/*
 * Converts a discount promotion to and from JSON, using the same seven keys in both directions.
 * The period, the hour flag and the discount are only carried; whether a promotion applies at a
 * given time is not decided here.
 */
#include "core/models/customer_models/discount_promotion_model.h"

DiscountPromotionModel DiscountPromotionModel::fromJson(const Json &j)
{
    json::requireObject(j, "DiscountPromotionModel");
    DiscountPromotionModel m;
    m.title = json::optString(j, "title");
    m.is_hour = json::optBool(j, "is_hour");
    // The two ends are read independently, with no check that start comes before end.
    m.start = json::optDateTime(j, "start");
    m.end = json::optDateTime(j, "end");
    m.pc_id = json::optInt(j, "pc_id");
    m.disc = json::optDouble(j, "disc");
    m.disc_type = json::optString(j, "disc_type");
    return m;
}

Json DiscountPromotionModel::toJson() const
{
    Json j;
    json::put(j, "title", json::write(title));
    json::put(j, "is_hour", json::write(is_hour));
    json::put(j, "start", json::write(start));
    json::put(j, "end", json::write(end));
    json::put(j, "pc_id", json::write(pc_id));
    json::put(j, "disc", json::write(disc));
    json::put(j, "disc_type", json::write(disc_type));
    return j;
}
