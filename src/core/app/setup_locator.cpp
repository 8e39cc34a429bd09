/*
 * Binds eight service interfaces to their implementations in the shared locator, then registers
 * the platform ports. Registering builds nothing: each lambda runs when its interface is first
 * looked up, so the order of these lines does not decide the order of construction. It has to run
 * before the first lookup, for example before an AppController is made, whose constructor takes
 * ILoadDataService and IAppService from the locator.
 */
#include "core/app/setup_locator.h"

#include "core/app/locator.h"
#include "core/app/qt_platform.h"
#include "core/services/aes_security_service/aes_security_service.h"
#include "core/services/app_service/app_service.h"
#include "core/services/history_service/history_service.h"
#include "core/services/load_data_service/load_data_service.h"
#include "core/services/report_print_service/report_print_service.h"
#include "core/services/sale_service/sale_service.h"
#include "core/services/sale_time_charge_service/sale_time_charge_service.h"
#include "core/services/terminal_printer_service/terminal_printer_service.h"

void setupLocator()
{
    Locator &l = locator();
    // The interface is the key: a lookup names IAESSecurityService, not the class that the lambda
    // makes.
    l.registerLazySingleton<IAESSecurityService>([] { return std::make_shared<AESSecurityService>(); });
    l.registerLazySingleton<IAppService>([] { return std::make_shared<AppService>(); });
    l.registerLazySingleton<ILoadDataService>([] { return std::make_shared<LoadDataService>(); });
    l.registerLazySingleton<IHistoryService>([] { return std::make_shared<HistoryService>(); });
    l.registerLazySingleton<ISaleService>([] { return std::make_shared<SaleService>(); });
    l.registerLazySingleton<ISaleTimeChargeService>([] { return std::make_shared<SaleTimeChargeService>(); });
    l.registerLazySingleton<IReportPrintService>([] { return std::make_shared<ReportPrintService>(); });
    l.registerLazySingleton<ITerminalPrinterService>([] { return std::make_shared<TerminalPrinterService>(); });
    registerQtPlatformPorts();
}
